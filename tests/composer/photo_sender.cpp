#include "composer/ComposerWindow.h"
#include "composer/PlacedPictures.h"
#include "composer/core/DraftStore.h"
#include "editor/MessageEditor.h"
#include "tests/composer/ComposerProcess.h"
#include "tests/support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QTextCursor>
#include <QTextImageFormat>

#include <cstdio>

// A composer in a process of its own that sends one photo: it places a copy of the photo given
// under the name "photo.jpg" in its working folder (as the photo strip names a copy after its
// file), writes to <name>@example.net with the subject <name>, says "ready", and sends once the
// file `go` exists. Exit 0 when the send reported no error and took the message's draft (and the
// photo kept with it) along.

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString photo = QFile::decodeName(argv[1]);
    const QString name = QString::fromUtf8(argv[2]);
    const QString go = QFile::decodeName(argv[3]);
    mv::ComposerWindow window;
    QString copy;
    if (const int failed =
            showWithPlacedCopy(window, photo, QStringLiteral("photo.jpg"), -1, &copy))
        return failed;
    mv::MessageEditor* editor = messageEditor(window);
    QTextCursor cursor(editor->document());
    cursor.insertText(QStringLiteral("A photo for %1: ").arg(name));
    QTextImageFormat picture;
    picture.setName(copy);
    cursor.insertImage(picture);
    window.findChild<QComboBox*>(QStringLiteral("cbTo"))
        ->setCurrentText(name + QStringLiteral("@example.net"));
    window.findChild<QComboBox*>(QStringLiteral("cbSubject"))->setCurrentText(name);
    // The message is on the disk as a draft before it goes.
    const QString folder = window.workingFolder().section(u'/', -1);
    const auto draftThere = [&] {
        const mv::Result<mv::DraftStore> store =
            mv::DraftStore::open(window.userDataFolder(), false);
        return store && store->load(folder).has_value();
    };
    const auto keptFiles = [&] {
        const mv::Result<mv::DraftStore> store =
            mv::DraftStore::open(window.userDataFolder(), false);
        return store ? store->keptFiles(folder) : QStringList();
    };
    for (int i = 0; i < 300 && !draftThere(); ++i)
        QTest::qWait(50);
    if (!draftThere() || keptFiles() != QStringList{QStringLiteral("photo.jpg")})
        return 5;
    std::printf("ready\n");
    std::fflush(stdout);

    for (int i = 0; i < 600 && !QFile::exists(go); ++i)
        QTest::qWait(50);
    testsupport::ModalAnswerer boxes(testsupport::ModalAnswerer::ConfirmBoxes);
    window.findChild<QAbstractButton*>(QStringLiteral("bSend"))->click();
    for (const QString& text : std::as_const(boxes.boxTexts))
        std::fprintf(stderr, "%s\n", qPrintable(text));
    if (!boxes.boxTexts.isEmpty())
        return 1;
    // Sent: the draft and the photo kept with it are gone at once, while the composer is still
    // open.
    return draftThere() || !keptFiles().isEmpty() ? 6 : 0;
}
