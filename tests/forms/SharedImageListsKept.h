#pragma once

// Keeps the data module's shared image lists as a test found them. A form
// that follows the style or the density moves those lists to the dark or
// light images and to its size, as the one form of a program run may; the
// tests share one module, so each test that opens such a form puts the lists
// back for the next one.

#include "DataModuleSRN.h"
#include "UtilImg.h"

#include <QWidget>

#include <array>
#include <cstddef>

class SharedImageListsKept {
public:
    SharedImageListsKept() {
        if (!DataModuleSRN())
            CreateDataModuleSRN();
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            const TVirtualImageList& list = *Lists()[i];
            kept_[i].Assign(list);
            kept_[i].Width = list.Width;
            kept_[i].Height = list.Height;
        }
    }
    ~SharedImageListsKept() {
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            TVirtualImageList& list = *Lists()[i];
            list.Assign(kept_[i]);
            SetImageListSize(&list, kept_[i].Width, kept_[i].Height);
        }
    }
    SharedImageListsKept(const SharedImageListsKept&) = delete;
    SharedImageListsKept& operator=(const SharedImageListsKept&) = delete;

private:
    static std::array<TVirtualImageList*, 4> Lists() {
        TDataModuleSRN& module = *DataModuleSRN();
        return {&module.VIL_AddDelMove_LT_Min, &module.VIL_Common_LT_Min, &module.VIL_Lay_LT_Enab,
                &module.VIL_CommonGrid_LT_Enab};
    }

    std::array<TVirtualImageList, 4> kept_;
};
