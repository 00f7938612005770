#pragma once

#include "composer/ComposerWindow.h"
#include "composer/PlacedPictures.h"
#include "editor/MessageEditor.h"

#include <QFile>
#include <QString>
#include <QTest>

// For the test programs that run a composer in a process of their own (draft_writer,
// photo_sender): the composer shown and active, with a copy of a photo placed in its working
// folder as the photo strip places one.

// The composer's message editor.
inline mv::MessageEditor* messageEditor(mv::ComposerWindow& window)
{
    return window.findChild<mv::MessageEditor*>(QStringLiteral("WYSIWYGEditor"));
}

// Shows the composer and waits until it is active, then copies `photo` into its working folder
// as `copyName` and places the copy for the host's item `hostItem` (-1: none). Gives the program's
// exit code for what failed (3: the window, 4: the copy), else 0 with `copy` the copy's path.
inline int showWithPlacedCopy(mv::ComposerWindow& window, const QString& photo,
                              const QString& copyName, int hostItem, QString* copy)
{
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        return 3;
    *copy = window.workingFolder() + u'/' + copyName;
    QFile::remove(*copy);
    if (!QFile::copy(photo, *copy))
        return 4;
    window.placedPictures().add(*copy, hostItem);
    return 0;
}
