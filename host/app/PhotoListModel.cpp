#include "PhotoListModel.h"

#include "HostSession.h"

#include <QFileInfo>
#include <QPixmap>

namespace mv {

PhotoListModel::PhotoListModel(HostSession& session, QObject* parent)
    : QAbstractListModel(parent), m_session(session)
{
}

int PhotoListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_session.catalog().size());
}

QVariant PhotoListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PhotoItem& item = m_session.catalog().item(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QFileInfo(item.path).fileName();
    case Qt::ToolTipRole:
        return item.path;
    case Qt::DecorationRole:
        return QPixmap::fromImage(m_session.thumbnail(item.record.id, ThumbnailSize));
    default:
        return {};
    }
}

} // namespace mv
