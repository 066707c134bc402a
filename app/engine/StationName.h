#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>

// A station's point name in 16 bytes. A name of up to ShortUnits UTF-16
// units (nearly every surveyor's) is held in place, with no memory of its
// own; a longer one is held as a text of its own.
class TStationName {
public:
    static constexpr int ShortUnits = 7;

    TStationName() noexcept = default;
    TStationName(const QString& Name); // NOLINT: a name converts from its text
    explicit TStationName(QStringView Name) {
        if (Name.size() <= ShortUnits)
            SetShort(Name);
        else
            SetLong(Name.toString());
    }
    TStationName(const TStationName& Other);
    // Moves, the end and a name in place go without a call: they are done
    // for every station read.
    TStationName(TStationName&& Other) noexcept {
        std::memcpy(FUnits, Other.FUnits, sizeof FUnits);
        Other.FUnits[SizeAt] = 0;
    }
    TStationName& operator=(const TStationName& Other);
    TStationName& operator=(TStationName&& Other) noexcept {
        if (this != &Other) {
            Release();
            std::memcpy(FUnits, Other.FUnits, sizeof FUnits);
            Other.FUnits[SizeAt] = 0;
        }
        return *this;
    }
    ~TStationName() {
        if (IsLong())
            DeleteLong();
    }

    // The name as a text; one of its own for a name held in place.
    QString ToString() const { return IsLong() ? *Long() : View().toString(); }
    operator QString() const { return ToString(); } // NOLINT: used where a text is
    QStringView View() const {
        return IsLong() ? QStringView(*Long()) : QStringView(FUnits, FUnits[SizeAt]);
    }
    bool isEmpty() const { return FUnits[SizeAt] == 0; }

    friend bool operator==(const TStationName& A, const TStationName& B) {
        return A.View() == B.View();
    }
    friend bool operator==(const TStationName& A, const QString& B) { return A.View() == B; }

private:
    // The last unit holds the size of a name in place, or LongMark.
    static constexpr int SizeAt = ShortUnits;
    static constexpr char16_t LongMark = 0xFFFF;
    bool IsLong() const { return FUnits[SizeAt] == LongMark; }
    const QString* Long() const;
    // Into an empty name: at most ShortUnits units, or any text.
    void SetShort(QStringView Name) {
        if (!Name.isEmpty())
            std::memcpy(FUnits, Name.utf16(), std::size_t(Name.size()) * sizeof(char16_t));
        FUnits[SizeAt] = char16_t(Name.size());
    }
    void SetLong(const QString& Name);
    void Release() noexcept {
        if (IsLong())
            DeleteLong();
        FUnits[SizeAt] = 0;
    }
    // Deletes the text of a longer name, leaving the units as they are.
    void DeleteLong() noexcept;

    // A longer name: a pointer to its text in the first units.
    alignas(QString*) char16_t FUnits[ShortUnits + 1] = {};
};
