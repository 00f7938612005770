#pragma once

#include <QObject>

#include <memory>
#include <vector>

namespace mv {

class TAMApplParamItem;

// An ordered collection of parameters. Its owner is the TAMSettingsManager for the top level or
// the parent TAMApplParamItem for a child collection; it owns its items.
class TAMApplParams : public QObject
{
    Q_OBJECT
  public:
    explicit TAMApplParams(QObject* owner);
    ~TAMApplParams() override;

    QObject* owner() const { return m_owner; }
    // The parameter owning this collection, or null at the top level.
    TAMApplParamItem* parentItem() const;

    int count() const { return int(m_items.size()); }
    // Throws SettingsError "List index out of bounds (<index>)" for an index outside 0..Count-1.
    TAMApplParamItem& items(int index) const;
    TAMApplParamItem& operator[](int index) const { return items(index); }
    // Index of the first item whose ParameterName equals name exactly, or -1.
    int indexOf(const QString& name) const;

    // Appends a new item, which starts with the owning parameter's storage flags.
    TAMApplParamItem& add();
    void remove(int index);
    void clear();

    // Replaces the items by copies of the source collection's items (each copied with
    // TAMApplParamItem::Assign). Any other source throws SettingsError.
    void assign(const QObject* source);

  private:
    QObject* m_owner;
    std::vector<std::unique_ptr<TAMApplParamItem>> m_items;
};

} // namespace mv
