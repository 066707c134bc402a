/*
 * Hands out one shared, changeable object per text group, so a change made through a returned
 * reference is seen by later callers.
 */
#include "LangSharedTexts.h"

namespace {

template <class T> T& shared() {
    // Each T gets its own static, built with its default texts at the first call.
    static T texts;
    return texts;
}

} // namespace

TAboutBoxTexts& AboutBoxTexts() {
    return shared<TAboutBoxTexts>();
}
TUpdateDialogTexts& UpdateDialogTexts() {
    return shared<TUpdateDialogTexts>();
}
TFindReplaceTexts& FindReplaceTexts() {
    return shared<TFindReplaceTexts>();
}
TGridMenuTexts& GridMenuTexts() {
    return shared<TGridMenuTexts>();
}
TExportTexts& ExportTexts() {
    return shared<TExportTexts>();
}
TPointGridTexts& PointGridTexts() {
    return shared<TPointGridTexts>();
}
TWebErrorTexts& WebErrorTexts() {
    return shared<TWebErrorTexts>();
}
TFormFileTexts& FormFileTexts() {
    return shared<TFormFileTexts>();
}
TCfgDefaultTexts& CfgDefaultTexts() {
    return shared<TCfgDefaultTexts>();
}
