#pragma once

#include <QObject>

#include <memory>
#include <vector>

namespace mv {

class ParameterItem;

// An ordered collection of parameters. Its owner is the SettingsManager for the top level or
// the parent ParameterItem for a child collection; it owns its items.
class ParameterList : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DesignName", "TAMApplParams") // in error texts, see DesignName.h
  public:
    explicit ParameterList(QObject* owner);
    ~ParameterList() override;

    QObject* owner() const { return m_owner; }
    // The parameter owning this collection, or null at the top level.
    ParameterItem* parentItem() const;

    int count() const { return int(m_items.size()); }
    // Throws SettingsError "List index out of bounds (<index>)" for an index outside 0..count()
    // - 1.
    ParameterItem& items(int index) const;
    ParameterItem& operator[](int index) const { return items(index); }
    // Index of the first item whose parameterName equals name exactly, or -1.
    int indexOf(const QString& name) const;

    // Appends a new item, which starts with the owning parameter's storage flags.
    ParameterItem& add();
    void remove(int index);
    void clear();

    // Replaces the items by copies of the source collection's items (each copied with
    // ParameterItem::assign). Any other source throws SettingsError.
    void assign(const QObject* source);

  private:
    QObject* m_owner;
    std::vector<std::unique_ptr<ParameterItem>> m_items;
};

} // namespace mv
