/*
 * Builds, copies and frees names; each long one owns a QString on the heap, so copying it
 * allocates another.
 */
#include "StationName.h"

#include <cstring>

static_assert(sizeof(TStationName) == 16);

TStationName::TStationName(const QString& Name) {
    if (Name.size() <= ShortUnits)
        SetShort(Name);
    else
        SetLong(Name);
}

TStationName::TStationName(const TStationName& Other) {
    if (Other.IsLong())
        SetLong(*Other.Long());
    else
        std::memcpy(FUnits, Other.FUnits, sizeof FUnits);
}

TStationName& TStationName::operator=(const TStationName& Other) {
    // The copy is complete before the old text is released, so a throwing allocation leaves this
    // name unchanged.
    if (this != &Other)
        *this = TStationName(Other);
    return *this;
}

void TStationName::SetLong(const QString& Name) {
    const QString* text = new QString(Name);
    // An 8-byte pointer fills units 0 to 3, clear of the mark in unit 7.
    std::memcpy(FUnits, &text, sizeof text);
    FUnits[SizeAt] = LongMark;
}

const QString* TStationName::Long() const {
    const QString* text = nullptr;
    std::memcpy(&text, FUnits, sizeof text);
    return text;
}

void TStationName::DeleteLong() noexcept {
    delete Long();
}
