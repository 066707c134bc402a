/*
 * Turns the platform's record of a refused save into a sentence for the user. The kind of refusal
 * picks one of three shared templates, which the language set-up may overwrite through the
 * returned reference.
 */
#include "SaveRefusalTexts.h"

#include "FctStrMessages.h"

#include <AtomicFile.h>
#include <LockFile.h>
#include <QtText.h>

#include <QFile>

#include <optional>

SaveRefusalTexts& SaveRefusalMessages() {
    static SaveRefusalTexts texts;
    return texts;
}

QString SaveRefusalText(const QString& fileName) {
    const std::optional<platform::SaveRefusal> refusal =
        platform::lastSaveRefusal(platform::toPath(fileName));
    if (!refusal)
        return {};
    const SaveRefusalTexts& texts = SaveRefusalMessages();
    const QString& text = refusal->kind == platform::SaveRefusal::Kind::ProgramFolder
                              ? texts.programFolder
                          : refusal->kind == platform::SaveRefusal::Kind::Link ? texts.link
                                                                               : texts.file;
    // The innermost call runs first, so the values go in as file, entry, owner, the order in which
    // the templates have their placeholders.
    return FillPlaceholder(
        FillPlaceholder(FillPlaceholder(text, fileName), QFile::decodeName(refusal->entry.c_str())),
        QString::fromStdString(platform::userDescription(refusal->owner)));
}
