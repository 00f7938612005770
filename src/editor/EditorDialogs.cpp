/*
 * Builds the editor command dialogs from two local helpers: FormDialog, a form with OK and Cancel
 * that fixes its tab order as it is shown, and ColourButton, which opens askColour and shows the
 * colour chosen. Each ask function fills a FormDialog with named fields from its initial values
 * and runs it with exec(). Only when it is accepted are the fields read back into the result; on
 * Cancel it returns nothing. askPictureFile and askColour wrap Qt's file and colour dialogs and
 * keep them on screen with keepOnScreen.
 */
#include "editor/EditorDialogs.h"

#include "widgets/ScreenFit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>

namespace mv {

namespace {

// A modal dialog with a form and OK / Cancel.
class FormDialog : public QDialog
{
  public:
    // The form layout is made first but is put into the dialog's layout only at the end, after the
    // button box. The buttons therefore come before every field that is added later, and showEvent
    // moves them to the end of the tab order.
    FormDialog(QWidget* parent, const char* name, const QString& title)
        : QDialog(parent), m_form(new QFormLayout)
    {
        setObjectName(QLatin1String(name));
        setWindowTitle(title);
        m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bOK"));
        m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bCancel"));
        // Enter in any field is OK; the form's own buttons take Space.
        m_buttons->button(QDialogButtonBox::Ok)->setDefault(true);
        connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(m_form);
        layout->addWidget(m_buttons);
    }

    // The range is set before the value, so QSpinBox clamps an initial value that lies outside it.
    // For example, 0 given for a range of 1 to 100 opens as 1.
    QSpinBox* addNumber(const char* name, const QString& label, int minimum, int maximum, int value)
    {
        auto* box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(minimum, maximum);
        box->setValue(value);
        m_form->addRow(label, box);
        return box;
    }

    QLineEdit* addText(const char* name, const QString& label, const QString& value)
    {
        auto* edit = new QLineEdit(value, this);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(260);
        m_form->addRow(label, edit);
        return edit;
    }

    // With a text label, QFormLayout makes the label itself and sets the field as its buddy, so
    // the label's mnemonic letter focuses the field.
    void addRow(const QString& label, QWidget* field) { m_form->addRow(label, field); }
    // A row of several fields; the label's letter moves the focus to `buddy`.
    void addRow(const QString& label, QLayout* fields, QWidget* buddy)
    {
        // A row that holds a layout has no single widget for QFormLayout to focus, so the label is
        // made here and its buddy is set explicitly.
        auto* caption = new QLabel(label, this);
        caption->setBuddy(buddy);
        m_form->addRow(caption, fields);
    }

  protected:
    // The buttons are made before the fields: Tab goes through the fields first, and the dialog
    // opens on the first of them.
    void showEvent(QShowEvent* event) override
    {
        QWidget* ok = m_buttons->button(QDialogButtonBox::Ok);
        QWidget* cancel = m_buttons->button(QDialogButtonBox::Cancel);
        QWidget* firstField = nullptr;
        QWidget* lastField = nullptr;
        // Walks the focus chain once around, from the dialog back to itself, and skips OK, Cancel
        // and widgets without tab focus. The first field must be enabled and visible; the last
        // field need not be. In askHyperlink with the text field disabled, the first field is the
        // target.
        for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
            if (next == ok || next == cancel || !(next->focusPolicy() & Qt::TabFocus))
                continue;
            if (!firstField && next->isEnabled() && next->isVisibleTo(this))
                firstField = next;
            lastField = next;
        }
        // When the form has no tab-focusable field, the order of the buttons is left as Qt made
        // it.
        if (lastField) {
            QWidget::setTabOrder(lastField, ok);
            QWidget::setTabOrder(ok, cancel);
        }
        // The button box gives OK the focus as it is shown, unless a field already has it.
        if (firstField && (!focusWidget() || focusWidget() == ok))
            firstField->setFocus(Qt::TabFocusReason);
        // The base handler runs last, after the focus has been chosen. A field focused by the
        // caller before exec(), as askHyperlink does, is left with the focus.
        QDialog::showEvent(event);
    }

  private:
    QFormLayout* m_form;
    QDialogButtonBox* m_buttons = nullptr;
};

// A button that shows a colour and lets the user choose another.
class ColourButton : public QPushButton
{
  public:
    // Auto-default is off so that Enter in the dialog still reaches OK rather than this button.
    ColourButton(const char* name, const QColor& colour, QWidget* parent)
        : QPushButton(parent), m_colour(colour)
    {
        setObjectName(QLatin1String(name));
        setMinimumWidth(80);
        setAutoDefault(false);
        show(colour);
        // The picker starts at the current colour; on Cancel the button keeps its colour.
        connect(this, &QPushButton::clicked, this, [this] {
            if (const std::optional<QColor> chosen = askColour(this, m_colour))
                setColour(*chosen);
        });
    }

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour)
    {
        m_colour = colour;
        show(colour);
    }

  private:
    // Sets the caption and style for a colour; it takes an argument, so it is not QWidget::show.
    // An invalid colour shows "None" and clears the style sheet.
    void show(const QColor& colour)
    {
        //: on a colour button: no colour chosen
        setText(colour.isValid() ? colour.name()
                                 : QCoreApplication::translate("mv::EditorDialogs", "None"));
        // The caption is white on a dark colour (lightness under 128) and black otherwise. For
        // example, #000080 gets white text.
        setStyleSheet(colour.isValid() ? QStringLiteral("background-color: %1; color: %2")
                                             .arg(colour.name(), colour.lightness() < 128
                                                                     ? QStringLiteral("white")
                                                                     : QStringLiteral("black"))
                                       : QString());
    }

    QColor m_colour;
};

} // namespace

// When the text is not editable, its field opens empty and disabled. Only the target is then meant
// to be entered.
std::optional<LinkChoice> askHyperlink(QWidget* parent, const LinkChoice& initial)
{
    FormDialog dialog(parent, "HyperlinkDialog",
                      QCoreApplication::translate("mv::EditorDialogs", "Hypertext Link"));
    QLineEdit* text =
        dialog.addText("eLinkText", QCoreApplication::translate("mv::EditorDialogs", "&Text:"),
                       initial.textEditable ? initial.text : QString());
    text->setEnabled(initial.textEditable);
    QLineEdit* target =
        dialog.addText("eLinkTarget", QCoreApplication::translate("mv::EditorDialogs", "T&arget:"),
                       initial.target);
    target->setPlaceholderText(QStringLiteral("https://www.example.com"));
    (initial.text.isEmpty() && initial.textEditable ? text : target)->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Only the target is trimmed; the text is kept as typed, including any spaces.
    LinkChoice choice{text->text(), target->text().trimmed(), initial.textEditable};
    if (choice.text.isEmpty() && choice.textEditable)
        choice.text = choice.target;
    return choice;
}

std::optional<NewTable> askNewTable(QWidget* parent)
{
    FormDialog dialog(parent, "InsertTableDialog",
                      QCoreApplication::translate("mv::EditorDialogs", "Insert Table"));
    // The spin boxes open at the NewTable defaults of 2 rows, 3 columns and a border of 1, within
    // the ranges 1–100, 1–30 and 0–10.
    const NewTable defaults;
    QSpinBox* rows =
        dialog.addNumber("seRows", QCoreApplication::translate("mv::EditorDialogs", "&Rows:"), 1,
                         100, defaults.rows);
    QSpinBox* columns =
        dialog.addNumber("seColumns", QCoreApplication::translate("mv::EditorDialogs", "&Columns:"),
                         1, 30, defaults.columns);
    QSpinBox* border = dialog.addNumber(
        "seBorder", QCoreApplication::translate("mv::EditorDialogs", "&Border width:"), 0, 10,
        defaults.border);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return NewTable{rows->value(), columns->value(), border->value()};
}

std::optional<TableLook> askTableLook(QWidget* parent, const TableLook& initial)
{
    FormDialog dialog(parent, "TablePropertiesDialog",
                      QCoreApplication::translate("mv::EditorDialogs", "Table Properties"));
    QSpinBox* border = dialog.addNumber(
        "seBorder", QCoreApplication::translate("mv::EditorDialogs", "&Border width:"), 0, 10,
        initial.border);
    auto* borderColour = new ColourButton("bBorderColor", initial.borderColour, &dialog);
    dialog.addRow(QCoreApplication::translate("mv::EditorDialogs", "Border co&lor:"), borderColour);
    QSpinBox* padding = dialog.addNumber(
        "sePadding", QCoreApplication::translate("mv::EditorDialogs", "Cell &padding:"), 0, 50,
        initial.cellPadding);
    //: the table's width, in percent of the page
    QSpinBox* width =
        dialog.addNumber("seWidth", QCoreApplication::translate("mv::EditorDialogs", "&Width:"), 0,
                         100, initial.widthPercent);
    // The minimum width, 0, is shown with the special value text below rather than as "0 %".
    width->setSuffix(QStringLiteral(" %"));
    //: the table's width when none is set: as wide as its contents need
    width->setSpecialValueText(
        QCoreApplication::translate("mv::EditorDialogs", "Fit the contents"));
    auto* cellColour = new ColourButton("bCellColor", initial.cellBackground, &dialog);
    auto* noCellColour =
        new QCheckBox(QCoreApplication::translate("mv::EditorDialogs", "&No color"), &dialog);
    noCellColour->setObjectName(QStringLiteral("cbNoCellColor"));
    noCellColour->setChecked(!initial.cellBackground.isValid());
    // Clicking the colour button unchecks "No color" at once, even if the picker is then
    // cancelled.
    QObject::connect(cellColour, &QPushButton::clicked, noCellColour,
                     [noCellColour] { noCellColour->setChecked(false); });
    auto* cellRow = new QHBoxLayout;
    cellRow->addWidget(cellColour);
    cellRow->addWidget(noCellColour);
    dialog.addRow(QCoreApplication::translate("mv::EditorDialogs", "&Cell background:"), cellRow,
                  cellColour);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    TableLook look;
    look.border = border->value();
    // A border colour that was never set, which is invalid, becomes black in the result.
    look.borderColour = borderColour->colour().isValid() ? borderColour->colour() : Qt::black;
    look.cellPadding = padding->value();
    look.widthPercent = width->value();
    // With "No color" checked, cellBackground keeps TableLook's default rather than the button's
    // colour.
    if (!noCellColour->isChecked())
        look.cellBackground = cellColour->colour();
    return look;
}

// Columns are stored in the width and rows in the height, matching askCellSplit's QSize. Initial
// values outside 1–30 or 1–100 are clamped.
std::optional<QSize> askCellSplit(QWidget* parent, QSize initial)
{
    FormDialog dialog(parent, "SplitCellsDialog",
                      QCoreApplication::translate("mv::EditorDialogs", "Split Cells"));
    QSpinBox* columns =
        dialog.addNumber("seColumns", QCoreApplication::translate("mv::EditorDialogs", "&Columns:"),
                         1, 30, initial.width());
    QSpinBox* rows =
        dialog.addNumber("seRows", QCoreApplication::translate("mv::EditorDialogs", "&Rows:"), 1,
                         100, initial.height());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return QSize(columns->value(), rows->value());
}

std::optional<PageBackgroundChoice> askPageBackground(QWidget* parent,
                                                      const PageBackgroundChoice& initial)
{
    //: the title of the dialog of the message's page background
    FormDialog dialog(parent, "BackgroundDialog",
                      QCoreApplication::translate("mv::EditorDialogs", "Background"));
    auto* colour = new ColourButton("bPageColor", initial.colour, &dialog);
    auto* noColour =
        new QCheckBox(QCoreApplication::translate("mv::EditorDialogs", "&No color"), &dialog);
    noColour->setObjectName(QStringLiteral("cbNoPageColor"));
    noColour->setChecked(!initial.colour.isValid());
    // Choosing a colour, or only opening the picker, unchecks "No color", as in askTableLook.
    QObject::connect(colour, &QPushButton::clicked, noColour,
                     [noColour] { noColour->setChecked(false); });
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colour);
    colourRow->addWidget(noColour);
    dialog.addRow(QCoreApplication::translate("mv::EditorDialogs", "&Color:"), colourRow, colour);

    auto* picture = new QLineEdit(initial.picture, &dialog);
    picture->setObjectName(QStringLiteral("ePicture"));
    picture->setMinimumWidth(220);
    auto* browse =
        new QPushButton(QCoreApplication::translate("mv::EditorDialogs", "&Browse..."), &dialog);
    browse->setObjectName(QStringLiteral("bBrowse"));
    auto* noPicture =
        new QPushButton(QCoreApplication::translate("mv::EditorDialogs", "No &Picture"), &dialog);
    noPicture->setObjectName(QStringLiteral("bNoPicture"));
    // Auto-default is off on both buttons so that Enter still means OK.
    for (QPushButton* button : {browse, noPicture})
        button->setAutoDefault(false);
    // The lambda holds the stack dialog by reference; it has the dialog as its context, so the
    // connection ends with the dialog. A cancelled file dialog leaves the path as it was.
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, picture] {
        const QString file = askPictureFile(
            &dialog, QCoreApplication::translate("mv::EditorDialogs", "Background Picture"));
        if (!file.isEmpty())
            picture->setText(file);
    });
    // "No Picture" only empties the path field; an empty path is read back as no picture.
    QObject::connect(noPicture, &QPushButton::clicked, picture, &QLineEdit::clear);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(picture, 1);
    pictureRow->addWidget(browse);
    pictureRow->addWidget(noPicture);
    dialog.addRow(QCoreApplication::translate("mv::EditorDialogs", "P&icture:"), pictureRow,
                  picture);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PageBackgroundChoice choice;
    if (!noColour->isChecked())
        choice.colour = colour->colour();
    // The path is trimmed, so a field holding only spaces gives an empty picture, meaning none.
    choice.picture = picture->text().trimmed();
    return choice;
}

QString askPictureFile(QWidget* parent, const QString& title)
{
    // Builds one pattern per format QImageReader can read. For example, "png" becomes "*.png", and
    // the patterns are joined by spaces into the "Pictures" filter.
    QStringList patterns;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(suffix));
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("PictureFileDialog"));
    // Only an existing file can be chosen, so a typed name that does not exist is not accepted.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    //: a file type in the file dialog; %1 is the list of name patterns
    dialog.setNameFilters({QCoreApplication::translate("mv::EditorDialogs", "Pictures (%1)")
                               .arg(patterns.join(QLatin1Char(' '))),
                           QCoreApplication::translate("mv::EditorDialogs", "All files (*)")});
    const QStringList pictures =
        QStandardPaths::standardLocations(QStandardPaths::PicturesLocation);
    // Starts in the first standard pictures location when the platform reports one; otherwise Qt's
    // default directory is used.
    if (!pictures.isEmpty())
        dialog.setDirectory(pictures.first());
    // Qt opens it larger than a scaled small screen.
    keepOnScreen(&dialog);
    // Cancel, or an accept with nothing selected, gives an empty string, which callers take as no
    // file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

std::optional<QColor> askColour(QWidget* parent, const QColor& initial)
{
    // An invalid initial colour, as for "None", opens the dialog at black.
    QColorDialog dialog(initial.isValid() ? initial : QColor(Qt::black), parent);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    keepOnScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

} // namespace mv
