/*
 * Cuts a survey code into short parts and tests or rewrites it by them. Both the filter's methods
 * and the free replacement function get their fields from one helper, so they agree on separators
 * and lengths. The filter's queries split the code into shared state first and then look for the
 * prefix there, so each non-empty query overwrites the parts of the one before, while an empty
 * code leaves them standing.
 */
#include "CodeFilter.h"

#include "WideEdit.h"
#include "WideSplit.h"

#include <algorithm>

namespace sorvan::plugin {

namespace {

constexpr std::size_t kCodeFieldCount = 8;

// Keeps empty fields in place, so callers can tell an empty first field from a missing one.
std::vector<std::u16string> codeFields(std::u16string_view code) {
    auto normalised = std::u16string(code);
    for (const char16_t separator : {u' ', u'_', u',', u';'})
        normalised = WideReplaceChar(normalised, separator, u'-');
    std::vector<std::u16string> fields(kCodeFieldCount);
    WideSplit8(normalised, u'-', fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
               fields[6], fields[7]);
    for (auto& field : fields)
        field = WideLeft(field, kCodePartLength);
    return fields;
}

} // namespace

void CCodeFilter::Reset() {
    Clear();
    prefix_.clear();
}

// The prefix survives this, so a new code list can be loaded under the same prefix.
void CCodeFilter::Clear() {
    codes_.clear();
    parts_.clear();
}

// Stored uncut and later compared whole with single parts, so a code holding a separator or more
// than 31 units can't match.
void CCodeFilter::AddCode(std::u16string code) {
    codes_.push_back(std::move(code));
}

int CCodeFilter::CodeCount() const {
    return static_cast<int>(codes_.size());
}

void CCodeFilter::SetPrefix(std::u16string prefix) {
    prefix_ = std::move(prefix);
}

void CCodeFilter::SplitParts(std::u16string_view code) {
    parts_.clear();
    for (auto& field : codeFields(code)) {
        if (!field.empty())
            parts_.push_back(std::move(field));
    }
}

bool CCodeFilter::splitNonEmpty(std::u16string_view code) {
    if (code.empty())
        return false;
    SplitParts(code);
    return !parts_.empty();
}

// The pointer leads into parts_ and holds only until the next split.
const std::u16string* CCodeFilter::firstPrefixedPart() const {
    // Every string starts with an empty prefix, so without this test an unset prefix would select
    // every code.
    if (prefix_.empty())
        return nullptr;
    const auto found = std::find_if(parts_.begin(), parts_.end(),
                                    [this](const auto& part) { return part.starts_with(prefix_); });
    return found == parts_.end() ? nullptr : &*found;
}

bool CCodeFilter::MatchesPrefix(std::u16string_view code) {
    return splitNonEmpty(code) && firstPrefixedPart() != nullptr;
}

bool CCodeFilter::Matches(std::u16string_view code) {
    if (!splitNonEmpty(code))
        return false;
    if (firstPrefixedPart() != nullptr)
        return true;
    return std::any_of(codes_.begin(), codes_.end(), [this](const auto& listed) {
        return std::find(parts_.begin(), parts_.end(), listed) != parts_.end();
    });
}

bool CCodeFilter::ValueAfterPrefix(std::u16string_view code, std::u16string& value) {
    if (!splitNonEmpty(code))
        return false;
    const auto* part = firstPrefixedPart();
    if (part == nullptr)
        return false;
    // With prefix "H", "H12-A" gives "12", "H-12" gives "12" and "A-H" gives "H".
    if (part->size() > prefix_.size())
        value = part->substr(prefix_.size());
    else if (part + 1 != parts_.data() + parts_.size())
        value = *(part + 1);
    else
        value = *part;
    return true;
}

std::u16string CCodeFilter::MarkPrefixedParts(std::u16string_view code, std::u16string_view mark) {
    if (!splitNonEmpty(code) || prefix_.empty())
        return {};
    std::u16string marked;
    for (const auto& part : parts_) {
        if (!marked.empty())
            marked += u'-';
        if (part.starts_with(prefix_))
            marked += mark;
        marked += part;
    }
    // Eight parts of 31 units and seven dashes make exactly 255, so only added marks can push the
    // text over the limit.
    return WideLeft(marked, kCodeTextLength);
}

std::u16string ReplaceCodeToken(std::u16string_view oldPart, std::u16string_view newPart,
                                std::u16string_view code) {
    if (code.empty() || oldPart.empty() || newPart.empty())
        return std::u16string(code);
    auto fields = codeFields(code);
    const auto found = std::find(fields.begin(), fields.end(), oldPart);
    if (found != fields.end())
        *found = WideLeft(newPart, kCodePartLength);
    // The first field goes in even when empty: replacing "A" by "C" in "-A,,B" gives "-C-B".
    std::u16string rebuilt = fields.front();
    for (auto field = fields.begin() + 1; field != fields.end(); ++field) {
        if (!field->empty()) {
            rebuilt += u'-';
            rebuilt += *field;
        }
    }
    return WideLeft(rebuilt, kCodeTextLength);
}

} // namespace sorvan::plugin
