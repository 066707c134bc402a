/*
 * Routes each text to the object's own TLangTarget methods or, failing that, to the one installed
 * table of standard setters, which all three functions share.
 */
#include "LangObjectSetters.h"

namespace {

const TLangStandardSetters* standardSetters = nullptr;

TLangTarget* asTarget(QObject* object) {
    // A cross-cast: TLangTarget does not derive from QObject, so the object's run-time type
    // decides, and null sends the caller to the standard setters.
    return dynamic_cast<TLangTarget*>(object);
}

} // namespace

void SetLangStandardSetters(const TLangStandardSetters* setters) {
    // Only the pointer is kept, without ownership.
    standardSetters = setters;
}

void SetObjectCaption(QObject* object, const QString& caption) {
    if (!object)
        return;
    if (TLangTarget* target = asTarget(object))
        target->SetLangCaption(caption);
    else if (standardSetters)
        standardSetters->SetCaption(object, caption);
}

void SetObjectHint(QObject* object, const QString& hint) {
    if (!object)
        return;
    if (TLangTarget* target = asTarget(object))
        target->SetLangHint(hint);
    else if (standardSetters)
        standardSetters->SetHint(object, hint);
}

void SetObjectCaptionHint(QObject* object, const QString& caption, const QString& hint) {
    if (!object)
        return;
    if (TLangTarget* target = asTarget(object))
        target->SetLangCaptionHint(caption, hint);
    else if (standardSetters)
        standardSetters->SetCaptionHint(object, caption, hint);
}
