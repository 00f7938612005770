#pragma once

#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace mv {

// Where an applied design shows the sender's name and address, so that the message follows the
// account: set or changed after the design was applied, the new name shows before sending.
//
// The design is expanded with a mark of its own for each sender tag (nameMark, addressMark);
// place() puts the values where the marks are, as part of the step that applied the design,
// and remembers where each went. Text edited around a place moves it along; a place whose text
// is removed or retyped is forgotten, so that a later change never writes into the user's text.
// Lives as a child of the document ("mailvaneSenderFacts"); a design applied later replaces it.
class SenderFacts : public QObject
{
  public:
    static constexpr const char* kObjectName = "mailvaneSenderFacts";

    explicit SenderFacts(QTextDocument* document) : QObject(document), m_document(document)
    {
        setObjectName(QLatin1String(kObjectName));
        connect(document, &QTextDocument::contentsChange, this,
                [this](int from, int removed, int added) { contentsChange(from, removed, added); });
    }

    static SenderFacts* of(QTextDocument* document)
    {
        // Found by its name: the class has no meta-object of its own.
        return static_cast<SenderFacts*>(
            document->findChild<QObject*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly));
    }

    // Marks inside the design's tags (an attribute such as alt or href) are filled in the HTML;
    // those in its text are left for place().
    static QString fillMarksInTags(const QString& html, const QString& nameMark,
                                   const QString& name, const QString& addressMark,
                                   const QString& address)
    {
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        QString result;
        qsizetype last = 0;
        for (const QRegularExpressionMatch& match : tag.globalMatch(html)) {
            result += html.sliced(last, match.capturedStart() - last);
            QString text = match.captured();
            text.replace(nameMark, name.toHtmlEscaped());
            text.replace(addressMark, address.toHtmlEscaped());
            result += text;
            last = match.capturedEnd();
        }
        return result + html.sliced(last);
    }

    void place(const QString& nameMark, const QString& name, const QString& addressMark,
               const QString& address)
    {
        m_spots.clear();
        m_editing = true;
        for (const bool isAddress : {false, true}) {
            const QString& mark = isAddress ? addressMark : nameMark;
            const QString& value = isAddress ? address : name;
            for (QTextCursor found = m_document->find(mark); !found.isNull();
                 found = m_document->find(mark, found)) {
                const int start = found.selectionStart();
                found.joinPreviousEditBlock();
                found.insertText(value);
                found.endEditBlock();
                m_spots.append({start, start + int(value.size()), isAddress, value});
                // Places found before move with the text this one changed.
                for (Spot& spot : m_spots) {
                    if (spot.start > start) {
                        spot.start += int(value.size() - mark.size());
                        spot.end += int(value.size() - mark.size());
                    }
                }
            }
        }
        // The step that applies the design reports its change when it ends, after this: the
        // places are already where that change leaves them. The user edits only once the
        // events run again.
        QTimer::singleShot(0, this, [this] { m_editing = false; });
    }

    // Shows name and address where the design put them and they still show what was put there.
    void update(const QString& name, const QString& address)
    {
        QTextCursor cursor(m_document);
        m_editing = true;
        cursor.beginEditBlock();
        for (qsizetype i = 0; i < m_spots.size(); ++i) {
            Spot& spot = m_spots[i];
            const QString& value = spot.address ? address : name;
            if (value == spot.shown || spot.end >= m_document->characterCount())
                continue;
            cursor.setPosition(spot.start);
            cursor.setPosition(spot.end, QTextCursor::KeepAnchor);
            if (cursor.selectedText() != spot.shown)
                continue;
            if (spot.start == spot.end) {
                // An empty place takes the format of the text before it.
                cursor.insertText(value);
            } else {
                cursor.insertText(value, cursor.charFormat());
            }
            const int change = int(value.size() - (spot.end - spot.start));
            for (Spot& other : m_spots) {
                if (&other != &spot && other.start >= spot.end) {
                    other.start += change;
                    other.end += change;
                }
            }
            spot.end = spot.start + int(value.size());
            spot.shown = value;
        }
        cursor.endEditBlock();
        m_editing = false;
    }

    int placeCount() const { return int(m_spots.size()); }

  private:
    struct Spot
    {
        int start;
        int end;
        bool address;
        QString shown;
    };

    void contentsChange(int from, int removed, int added)
    {
        if (m_editing)
            return;
        // A change of format (or text retyped at its own length): nothing moves; a place whose
        // text now reads otherwise is the user's.
        if (removed == added) {
            QTextCursor cursor(m_document);
            for (qsizetype i = m_spots.size() - 1; i >= 0; --i) {
                cursor.setPosition(m_spots[i].start);
                cursor.setPosition(m_spots[i].end, QTextCursor::KeepAnchor);
                if (cursor.selectedText() != m_spots[i].shown)
                    m_spots.removeAt(i);
            }
            return;
        }
        for (qsizetype i = m_spots.size() - 1; i >= 0; --i) {
            Spot& spot = m_spots[i];
            const bool touched =
                removed > 0 &&
                (spot.start == spot.end ? from < spot.start && from + removed > spot.start
                                        : from < spot.end && from + removed > spot.start);
            const bool typedInside = added > 0 && from > spot.start && from < spot.end;
            if (touched || typedInside) {
                m_spots.removeAt(i);
                continue;
            }
            if (from <= spot.start) {
                spot.start += added - removed;
                spot.end += added - removed;
            }
        }
    }

    QTextDocument* m_document;
    QList<Spot> m_spots;
    bool m_editing = false;
};

} // namespace mv
