#include "composer/ComposerWindow.h"
#include "composer/PlacedPictures.h"
#include "composer/core/DraftStore.h"
#include "editor/MessageEditor.h"
#include "tests/composer/ComposerProcess.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QTextCursor>
#include <QTextImageFormat>

#include <cstdio>

// A composer at work in a process of its own, for the tests of what is left when such a process
// is killed: it places a copy of the photo given, types a greeting, fills To and Subject, waits
// until its draft is on the disk, prints its working folder and goes on running.

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    mv::ComposerWindow window;
    QString copy;
    if (const int failed = showWithPlacedCopy(window, QFile::decodeName(argv[1]),
                                              QStringLiteral("lake.jpg"), 11, &copy))
        return failed;
    mv::MessageEditor* editor = messageEditor(window);
    QTextCursor cursor(editor->document());
    QTextImageFormat picture;
    picture.setName(copy);
    cursor.insertImage(picture);
    editor->setFocus();
    editor->moveCursor(QTextCursor::Start);
    QTest::keyClicks(editor, QStringLiteral("Dear Grandma, the lake was frozen. "));
    window.findChild<QComboBox*>(QStringLiteral("cbTo"))
        ->setCurrentText(QStringLiteral("grandma@example.org"));
    window.findChild<QComboBox*>(QStringLiteral("cbSubject"))
        ->setCurrentText(QStringLiteral("Winter"));

    const QString name = window.workingFolder().section(u'/', -1);
    for (int i = 0; i < 300; ++i) {
        QTest::qWait(100);
        const mv::Result<mv::DraftStore> store =
            mv::DraftStore::open(window.userDataFolder(), false);
        if (!store)
            continue;
        const std::optional<mv::Draft> draft = store->load(name);
        if (draft && draft->subject == QStringLiteral("Winter") &&
            draft->html.contains(QStringLiteral("frozen"))) {
            std::printf("%s\n", QFile::encodeName(window.workingFolder()).constData());
            std::fflush(stdout);
            return app.exec();
        }
    }
    return 5;
}
