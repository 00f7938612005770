/*
 * Shows the session's catalogue as a grid of thumbnails and offers the plug-in's command both as a
 * menu action and as a button, both calling runPlugin. The constructor builds the actions, the
 * menus and the central list in that order, then keeps the status bar in step with the selection.
 * runPlugin writes the selected rows into the catalogue's selection before executing the plug-in
 * with this window's native handle, so the plug-in starts with that selection already in place.
 */
#include "host/app/GalleryWindow.h"

#include "host/app/PhotoListModel.h"
#include "host/core/HostSession.h"
#include "host/core/PluginLibrary.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace mv {

GalleryWindow::GalleryWindow(HostSession& session, PluginLibrary& plugin, const QString& folder)
    : m_session(session), m_plugin(plugin), m_folder(folder)
{
    setObjectName(QStringLiteral("GalleryWindow"));
    setWindowTitle(tr("Mailvane host - %1").arg(QDir::toNativeSeparators(folder)));
    // setupMenus adds the actions made here, so it must run after them.
    setupActions();
    setupMenus();
    setCentralWidget(createCentralArea());
    statusBar()->setObjectName(QStringLiteral("sbGallery"));
    // The selection model belongs to the model set in createCentralArea, so this connection must
    // follow it. The direct call below fills the status bar before any selection changes.
    connect(m_photos->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GalleryWindow::updateStatus);
    updateStatus();
    // The preferred size, within the screen it opens on (a scaled or small screen has less room
    // than that), leaving room for the window manager's title bar and border.
    const QSize preferred(820, 560);
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize room = screen()->availableGeometry().size().shrunkBy(
        QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight), border, border));
    // If the available room is 780 pixels wide, the window opens at 780x560; on a large screen it
    // stays 820x560.
    resize(preferred.boundedTo(room));
}

void GalleryWindow::setupActions()
{
    m_runAction = new QAction(m_plugin.caption(), this);
    m_runAction->setObjectName(QStringLiteral("actRunPlugin"));
    m_runAction->setStatusTip(m_plugin.description());
    m_runAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(m_runAction, &QAction::triggered, this, &GalleryWindow::runPlugin);

    m_quitAction = new QAction(tr("&Quit"), this);
    m_quitAction->setObjectName(QStringLiteral("actQuit"));
    m_quitAction->setShortcut(QKeySequence::Quit);
    connect(m_quitAction, &QAction::triggered, this, &QWidget::close);
}

void GalleryWindow::setupMenus()
{
    menuBar()->setObjectName(QStringLiteral("mbGallery"));
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    file->addAction(m_quitAction);
    QMenu* plugins = menuBar()->addMenu(tr("&Plug-ins"));
    plugins->setObjectName(QStringLiteral("menuPlugins"));
    plugins->addAction(m_runAction);
}

QWidget* GalleryWindow::createCentralArea()
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("wGallery"));
    m_photos = new QListView(area);
    m_photos->setObjectName(QStringLiteral("lvPhotos"));
    m_photos->setViewMode(QListView::IconMode);
    m_photos->setResizeMode(QListView::Adjust);
    m_photos->setMovement(QListView::Static);
    m_photos->setUniformItemSizes(true);
    m_photos->setIconSize(QSize(PhotoListModel::kThumbnailSize, PhotoListModel::kThumbnailSize));
    // Cells are wider than the icon so the file name has room under it, and one text line plus 20
    // pixels taller. With 128 pixel icons and a 16 pixel font, a cell is 176x164.
    m_photos->setGridSize(QSize(PhotoListModel::kThumbnailSize + 48,
                                PhotoListModel::kThumbnailSize + fontMetrics().height() + 20));
    m_photos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_photos->setModel(new PhotoListModel(m_session, m_photos));

    m_runButton = new QPushButton(m_plugin.caption(), area);
    m_runButton->setObjectName(QStringLiteral("bRunPlugin"));
    connect(m_runButton, &QPushButton::clicked, this, &GalleryWindow::runPlugin);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_runButton);
    auto* layout = new QVBoxLayout(area);
    layout->addWidget(m_photos);
    layout->addLayout(buttons);
    return area;
}

void GalleryWindow::updateStatus()
{
    // The counts come from the catalogue, not the view. With an empty catalogue the folder is
    // named instead of showing "0 photos, 0 selected".
    const qsizetype total = m_session.catalog().size();
    const qsizetype selected = m_photos->selectionModel()->selectedIndexes().size();
    if (total == 0)
        statusBar()->showMessage(tr("No photos in %1").arg(QDir::toNativeSeparators(m_folder)));
    else
        statusBar()->showMessage(tr("%1 photos, %2 selected").arg(total).arg(selected));
}

void GalleryWindow::runPlugin()
{
    QList<qsizetype> selected;
    QModelIndexList indexes = m_photos->selectionModel()->selectedIndexes();
    // Sorting puts the rows in ascending order whatever order they were picked in. Picking row 5
    // and then row 2 gives [2, 5].
    std::sort(indexes.begin(), indexes.end());
    for (const QModelIndex& index : indexes)
        selected.append(index.row());
    m_session.catalog().setSelection(selected);
    // winId() gives this window a native handle if it has none yet, and the handle reaches the
    // plug-in as an integer.
    m_plugin.execute(uintptr_t(winId()));
}

} // namespace mv
