#include "StationName.h"

#include <cstring>

static_assert(sizeof(TStationName) == 16);

TStationName::TStationName(const QString& Name) {
    if (Name.size() <= ShortUnits)
        SetShort(Name);
    else
        SetLong(Name);
}

TStationName::TStationName(QStringView Name) {
    if (Name.size() <= ShortUnits)
        SetShort(Name);
    else
        SetLong(Name.toString());
}

TStationName::TStationName(const TStationName& Other) {
    if (Other.IsLong())
        SetLong(*Other.Long());
    else
        std::memcpy(FUnits, Other.FUnits, sizeof FUnits);
}

TStationName::TStationName(TStationName&& Other) noexcept {
    std::memcpy(FUnits, Other.FUnits, sizeof FUnits);
    Other.FUnits[SizeAt] = 0;
}

TStationName& TStationName::operator=(const TStationName& Other) {
    if (this != &Other)
        *this = TStationName(Other);
    return *this;
}

TStationName& TStationName::operator=(TStationName&& Other) noexcept {
    if (this != &Other) {
        Release();
        std::memcpy(FUnits, Other.FUnits, sizeof FUnits);
        Other.FUnits[SizeAt] = 0;
    }
    return *this;
}

TStationName::~TStationName() {
    Release();
}

void TStationName::SetShort(QStringView Name) {
    if (!Name.isEmpty())
        std::memcpy(FUnits, Name.utf16(), std::size_t(Name.size()) * sizeof(char16_t));
    FUnits[SizeAt] = char16_t(Name.size());
}

void TStationName::SetLong(const QString& Name) {
    const QString* text = new QString(Name);
    std::memcpy(FUnits, &text, sizeof text);
    FUnits[SizeAt] = LongMark;
}

const QString* TStationName::Long() const {
    const QString* text = nullptr;
    std::memcpy(&text, FUnits, sizeof text);
    return text;
}

void TStationName::Release() noexcept {
    if (IsLong())
        delete Long();
    FUnits[SizeAt] = 0;
}
