/*
 * Keeps one shared instance of each form's texts or font, built with its defaults on first use.
 * The accessors return references, so what the start-up writes is what the forms later read.
 */
#include "StartupFormTexts.h"

int FormCfgProfInitialSelection = -1;

namespace {

// An editor's texts before the set-up, with the editor's settings key.
template <typename Texts> Texts editorTexts(const QString& iniKey) {
    // The template lets both editors share this, though the layer editor's type adds default
    // layers.
    Texts texts;
    texts.iniKey = iniKey;
    return texts;
}

} // namespace

TFormMsgIniTexts& FormMsgIniTexts() {
    static TFormMsgIniTexts texts;
    return texts;
}

TFileEditorTexts& FormEditCodTexts() {
    static TFileEditorTexts texts = editorTexts<TFileEditorTexts>(QStringLiteral("CodFile"));
    return texts;
}

TFormEditLayTexts& FormEditLayTexts() {
    static TFormEditLayTexts texts = editorTexts<TFormEditLayTexts>(QStringLiteral("LayFile"));
    return texts;
}

TFormMsgUpdateFont& FormMsgUpdateFont() {
    static TFormMsgUpdateFont font;
    return font;
}
