/*
 * A Qt dialog that lets the user send photos as they are or scaled and recompressed, and then does
 * the work with the host's functions. prepare fills the controls from the settings store, and
 * setSelectedPhotos or setDraggedPhoto chooses the photos and whether the location note shows. OK
 * checks the size, turns the dialog into a progress strip, writes the settings and then either
 * copies the photos one by one (copyAsIs) or hands them all to the host in one call
 * (scaleAndRecompress), placing each result through m_placePhoto. The quality field, list and bar
 * mirror one another, and three flags stop their signals from echoing. Cancel sets
 * m_cancelRequested, which both paths read.
 */
#include "photos/ResizeDialog.h"

#include "hostlink/HostApi.h"
#include "hostlink/HostCallLock.h"
#include "hostlink/HostStringList.h"
#include "photos/core/PhotoCopyNames.h"
#include "photos/core/PhotoLocation.h"
#include "photos/core/ResizeChoices.h"
#include "settings/PluginSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <mutex>

namespace mv {

namespace {

// A client width: the column's left and right margins are subtracted from it to give the options
// box's minimum width.
constexpr int kClientWidth = 250;
// Likewise a client height, reduced by the top and bottom margins for the progress area.
constexpr int kProgressClientHeight = 83;
// Values used when the settings hold none or hold something that is not a number.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr int kDefaultQuality = 7;

// Only marked for translation here; tr(kCannotConvert) translates it at the point of use, so the
// context must be the class's tr context.
const char* const kCannotConvert =
    QT_TRANSLATE_NOOP("mv::ResizeDialog", "This host cannot convert pictures.");

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLineEdit* namedField(QWidget* parent, const char* name, const char* text)
{
    auto* field = new QLineEdit(QString::fromLatin1(text), parent);
    field->setObjectName(QLatin1String(name));
    return field;
}

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// A setting as a number; a stored value that is not one counts as absent.
int readNumber(SettingsManager& store, const char* path, int fallback)
{
    try {
        // readParameter returns the fallback when the setting is absent; an exception from reading
        // or from toInteger also yields the fallback.
        return store.readParameter(QLatin1String(path), Variant(qint32(fallback))).toInteger();
    } catch (const std::exception&) {
        return fallback;
    }
}

bool readFlag(SettingsManager& store, const char* path, bool fallback)
{
    try {
        return store.readParameter(QLatin1String(path), Variant(fallback)).toBoolean();
    } catch (const std::exception&) {
        return fallback;
    }
}

// A whole number inside range, or nothing.
std::optional<int> wholeNumber(const QString& text, const IntegerRange& range)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // " 800 " gives 800 when it lies inside the range; "800px", an empty field or a value outside
    // the range gives nothing.
    if (!ok || value < range.lowest || value > range.highest)
        return std::nullopt;
    return value;
}

QString hostPath(int32_t id)
{
    // The buffer starts zeroed, so without a GetImagePathByID function the path comes back empty.
    char buffer[MV_PATH_BUFFER_SIZE] = {};
    if (MvGetImagePathByIDFn imagePath = hostApi().GetImagePathByID) {
        // Calls into the host go through HostCallLock, one at a time.
        std::lock_guard lock(HostCallLock);
        imagePath(id, buffer, MV_PATH_BUFFER_SIZE);
    }
    // Terminates the text even when the host fills the whole buffer.
    buffer[MV_PATH_BUFFER_SIZE - 1] = '\0';
    // The host's bytes are decoded with the local file-name encoding.
    return QFile::decodeName(buffer);
}

} // namespace

ResizeDialog::ResizeDialog(QWidget* parent) : GuardedEvents<QDialog>(parent)
{
    // Settings are not read here; until prepare runs, the controls keep their built-in values.
    buildControls();
}

ResizeDialog::~ResizeDialog() = default;

void ResizeDialog::buildControls()
{
    setObjectName(QStringLiteral("fsResize"));
    setWindowTitle(tr("Resize"));

    m_asIs = new QRadioButton(tr("As is"), this);
    m_asIs->setObjectName(QStringLiteral("rbAsis"));
    m_asIs->setChecked(true);
    m_optimize = new QRadioButton(tr("Optimize"), this);
    m_optimize->setObjectName(QStringLiteral("rbOptimize"));
    m_locationNote = new QLabel(this);
    m_locationNote->setObjectName(QStringLiteral("LLocationNote"));
    m_locationNote->setWordWrap(true);
    // Shown only by updateLocationNote, once a photo shows its location and "As is" is chosen.
    m_locationNote->hide();

    m_optimizeBox = new QGroupBox(this);
    m_optimizeBox->setObjectName(QStringLiteral("gbOptimize"));
    m_sizeLabel = namedLabel(m_optimizeBox, "LSize", tr("Size:"));
    m_qualityLabel = namedLabel(m_optimizeBox, "LQuality", tr("Quality:"));
    QWidget* sizeCell = buildSizeCell();
    // The field, list and bar each start at level 8 on their own, since the signals that keep them
    // in step are connected only at the end of buildControls.
    m_qualityField = namedField(m_optimizeBox, "eQuality", "8");
    // Room for three digits plus 8 pixels of frame.
    m_qualityField->setFixedWidth(
        m_qualityField->fontMetrics().horizontalAdvance(QLatin1String("000")) + 8);
    m_qualityList = new QComboBox(m_optimizeBox);
    m_qualityList->setObjectName(QStringLiteral("cbQuality"));
    for (const QualityName& quality : kQualityNames)
        m_qualityList->addItem(tr(quality.name));
    m_qualityList->setCurrentIndex(qualityNameIndex(8));
    m_qualityBar = new QSlider(Qt::Horizontal, m_optimizeBox);
    m_qualityBar->setObjectName(QStringLiteral("tbQuality"));
    m_qualityBar->setRange(kLowestQuality, kHighestQuality);
    m_qualityBar->setTickInterval(1);
    m_qualityBar->setTickPosition(QSlider::TicksBelow);
    // A page step of 1 makes Page Up and Page Down move one level.
    m_qualityBar->setPageStep(1);
    m_qualityBar->setValue(8);
    m_keepLocation = new QCheckBox(tr("Keep location"), m_optimizeBox);
    m_keepLocation->setObjectName(QStringLiteral("cbKeepLocation"));

    auto* grid = new QGridLayout(m_optimizeBox);
    grid->addWidget(m_sizeLabel, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(sizeCell, 0, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_qualityLabel, 1, 0);
    grid->addWidget(m_qualityField, 1, 1);
    grid->addWidget(m_qualityList, 1, 2);
    grid->addWidget(m_qualityBar, 2, 0, 1, 3);
    grid->addWidget(m_keepLocation, 3, 0, 1, 3);
    // The quality list takes the spare width of the box.
    grid->setColumnStretch(2, 1);
    // The size label sits level with the fields, not with their captions below them.
    m_sizeLabel->setFixedHeight(m_sizeList->sizeHint().height());
    // Each field is read out with its caption; the bar is a second way to the same quality.
    m_sizeLabel->setBuddy(m_sizeList);
    m_widthLabel->setBuddy(m_widthField);
    m_heightLabel->setBuddy(m_heightField);
    m_qualityLabel->setBuddy(m_qualityField);
    // The bar has no caption of its own, so it is named after the quality label: "Quality:" gives
    // "Quality".
    m_qualityBar->setAccessibleName(m_qualityLabel->text().remove(QLatin1Char(':')).trimmed());

    m_okButton = namedButton(this, "bOK", tr("OK"));
    // As default button, Enter runs okClicked.
    m_okButton->setDefault(true);
    m_cancelButton = namedButton(this, "bCancel", tr("Cancel"));

    m_progressArea = new QWidget(this);
    m_progress = new QProgressBar(m_progressArea);
    m_progress->setObjectName(QStringLiteral("pbProgress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_cancelResize = namedButton(m_progressArea, "bCancelResize", tr("Cancel"));
    auto* progressColumn = new QVBoxLayout(m_progressArea);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->addWidget(m_progress);
    progressColumn->addStretch(1);
    progressColumn->addWidget(m_cancelResize, 0, Qt::AlignHCenter);
    m_progressArea->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto* column = new QVBoxLayout(this);
    // With a fixed-size constraint the dialog follows its content whenever widgets are shown or
    // hidden, which is how it shrinks to the progress strip.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(m_asIs);
    column->addWidget(m_locationNote);
    column->addWidget(m_optimize);
    column->addWidget(m_optimizeBox);
    column->addLayout(buttons);
    column->addWidget(m_progressArea);
    const QMargins margins = column->contentsMargins();
    // With margins of 9 pixels on each side the box gets at least 250 - 18 = 232 pixels.
    m_optimizeBox->setMinimumWidth(kClientWidth - margins.left() - margins.right());
    m_progressArea->setMinimumHeight(kProgressClientHeight - margins.top() - margins.bottom());

    // The radios are exclusive, so choosing "As is" also unchecks Optimize and fires this toggle.
    connect(m_optimize, &QRadioButton::toggled, this, &ResizeDialog::optimizeToggled);
    // The location note depends on "As is", so it is updated on every change of that radio.
    connect(m_asIs, &QRadioButton::toggled, this, &ResizeDialog::updateLocationNote);
    // activated fires only for the user's picks, so setting the index in code does not overwrite
    // the fields.
    connect(m_sizeList, &QComboBox::activated, this, &ResizeDialog::sizeChosen);
    connect(m_qualityList, &QComboBox::currentIndexChanged, this, &ResizeDialog::qualityNameChosen);
    connect(m_qualityField, &QLineEdit::textChanged, this, &ResizeDialog::qualityTextChanged);
    connect(m_qualityBar, &QSlider::valueChanged, this, &ResizeDialog::trackBarMoved);
    connect(m_okButton, &QPushButton::clicked, this, &ResizeDialog::okClicked);
    // reject is virtual, so this reaches ResizeDialog::reject, which cancels a running job instead
    // of closing.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancelResize, &QPushButton::clicked, this, &ResizeDialog::cancelResizeClicked);
    m_widthField->installEventFilter(this);
    // Runs once to disable the Optimize controls for the starting choice "As is".
    optimizeToggled();
}

// The size list with the two fields laid over all of it but its drop-down button, and their
// captions below them: the user types a size or picks one from the list.
QWidget* ResizeDialog::buildSizeCell()
{
    auto* cell = new QWidget(m_optimizeBox);
    m_sizeList = new QComboBox(cell);
    m_sizeList->setObjectName(QStringLiteral("cbSize"));
    for (const SizePreset& preset : kSizePresets)
        m_sizeList->addItem(tr(preset.name)); // only "As is" has words to translate
    m_sizeList->setCurrentIndex(0);
    m_widthField = namedField(cell, "eWidth", "800");
    m_heightField = namedField(cell, "eHeight", "600");
    m_widthLabel = namedLabel(cell, "LWidth", tr("Width"));
    m_heightLabel = namedLabel(cell, "LHeight", tr("Height"));

    QStyleOptionComboBox option;
    option.initFrom(m_sizeList);
    // Measures the combo box at its size hint, the size it is laid out at.
    option.rect = QRect(QPoint(0, 0), m_sizeList->sizeHint());
    const QRect arrow = m_sizeList->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxArrow, m_sizeList);
    // The arrow's width from its left edge to the box's right edge: a box spanning 0 to 119 with
    // the arrow starting at 100 gives 20; a style that reports no arrow gets 20 pixels.
    const int arrowWidth = arrow.isValid() ? option.rect.right() - arrow.left() + 1 : 20;

    auto* grid = new QGridLayout(cell);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    // The list spans three columns and the fields cover columns 0 and 1; column 2 stays free so
    // the arrow remains visible and clickable.
    grid->addWidget(m_sizeList, 0, 0, 1, 3);
    grid->addWidget(m_widthField, 0, 0);
    grid->addWidget(m_heightField, 0, 1);
    grid->addWidget(m_widthLabel, 1, 0);
    grid->addWidget(m_heightLabel, 1, 1);
    grid->setColumnMinimumWidth(2, arrowWidth);
    // Room for five digits, as many as a photo's side can have.
    const int fieldWidth =
        m_widthField->fontMetrics().horizontalAdvance(QLatin1String("000000")) + 8;
    const int fieldHeight = m_sizeList->sizeHint().height();
    for (QLineEdit* field : {m_widthField, m_heightField})
        field->setFixedSize(fieldWidth, fieldHeight);
    // The list is at least as wide as both fields plus the arrow, so the fields never cover its
    // button.
    m_sizeList->setMinimumWidth(2 * fieldWidth + arrowWidth);
    // Raising keeps the fields above the list, so they are drawn on top and take the clicks.
    m_widthField->raise();
    m_heightField->raise();
    return cell;
}

void ResizeDialog::prepare(SettingsManager& store)
{
    m_store = &store;
    m_widthField->setText(QString::number(readNumber(store, param::kResizeWidth, kDefaultWidth)));
    m_heightField->setText(
        QString::number(readNumber(store, param::kResizeHeight, kDefaultHeight)));
    // Setting the bar fires trackBarMoved, which brings the field and the list into step.
    m_qualityBar->setValue(readNumber(store, param::kResizeQuality, kDefaultQuality));
    m_keepLocation->setChecked(readFlag(store, param::kKeepLocation, false));
    // Checking one radio unchecks the other and runs optimizeToggled through its toggled signal.
    if (readFlag(store, param::kAsis, true))
        m_asIs->setChecked(true);
    else
        m_optimize->setChecked(true);
}

void ResizeDialog::setSelectedPhotos(const HostItemList& items)
{
    m_mode = Mode::SelectedPhotos;
    // Only a pointer is kept, so items must stay alive while the dialog uses it.
    m_selectedPhotos = &items;
    m_photosShowLocation = false;
    // Stops at the first photo that shows its location; each check asks the host for the photo's
    // path.
    for (int i = 0; i < items.count() && !m_photosShowLocation; ++i)
        m_photosShowLocation = photoShowsLocation(hostPath(items.at(i)->id));
    updateLocationNote();
}

void ResizeDialog::setDraggedPhoto(const HostItemRecord& record)
{
    m_mode = Mode::Drag;
    // The record is copied into the dialog and m_draggedPhoto points at that copy, giving photos()
    // a one-item list in drag mode.
    m_draggedRecord = record;
    m_draggedPhoto.clear();
    m_draggedPhoto.add(&m_draggedRecord);
    m_photosShowLocation = photoShowsLocation(hostPath(record.id));
    updateLocationNote();
}

bool ResizeDialog::asIs() const
{
    return m_asIs->isChecked();
}

int ResizeDialog::qualityLevel() const
{
    return m_qualityBar->value();
}

bool ResizeDialog::keepLocation() const
{
    return m_keepLocation->isChecked();
}

void ResizeDialog::updateLocationNote()
{
    const int count =
        m_mode == Mode::SelectedPhotos && m_selectedPhotos ? m_selectedPhotos->count() : 1;
    m_locationNote->setText(
        count == 1
            ? tr("This photo shows where it was taken; sent as is, the location goes with it.")
            : tr("These photos show where they were taken; sent as is, the location goes with "
                 "them."));
    // The note stays hidden in the progress layout, whatever the radios say.
    m_locationNote->setVisible(m_photosShowLocation && m_asIs->isChecked() && !m_inProgressLayout);
}

void ResizeDialog::optimizeToggled()
{
    const bool enabled = m_optimize->isChecked();
    QWidget* const controls[] = {m_optimizeBox,  m_sizeLabel,   m_widthLabel,  m_heightLabel,
                                 m_qualityLabel, m_widthField,  m_heightField, m_sizeList,
                                 m_qualityField, m_qualityList, m_qualityBar,  m_keepLocation};
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

void ResizeDialog::sizeChosen(int index)
{
    // Index 0 is the preset "As is", which carries no size of its own.
    if (index < 0 || index >= int(kSizePresets.size()))
        return;
    if (index > 0) {
        m_widthField->setText(QString::number(kSizePresets[size_t(index)].width));
        m_heightField->setText(QString::number(kSizePresets[size_t(index)].height));
    }
    // "As is" shows in the whole list; the fields keep their numbers for an "Optimize" run.
    m_widthField->setVisible(index != 0);
    m_heightField->setVisible(index != 0);
}

void ResizeDialog::qualityNameChosen(int index)
{
    if (m_trackBarChanging || m_qualityEditChanging || index < 0 ||
        index >= int(kQualityNames.size()))
        return;
    // Each of the three handlers sets its own flag while it updates the other two controls, and
    // returns early when another handler's flag is set. Moving the bar to 5 sets the field to "5"
    // and picks that level's name, while qualityTextChanged and qualityNameChosen see
    // m_trackBarChanging and do nothing.
    m_qualityComboChanging = true;
    m_qualityBar->setValue(kQualityNames[size_t(index)].level);
    // The field shows the bar's value, which the bar may have clamped to its range.
    m_qualityField->setText(QString::number(m_qualityBar->value()));
    m_qualityComboChanging = false;
}

void ResizeDialog::qualityTextChanged(const QString& text)
{
    if (m_qualityComboChanging || m_trackBarChanging)
        return;
    m_qualityEditChanging = true;
    bool ok = false;
    // Text that is not a number leaves the bar and the list alone; "12" moves the bar to its top
    // level while the field keeps "12", and qualityLevel reads the bar.
    const int level = text.trimmed().toInt(&ok);
    if (ok) {
        m_qualityBar->setValue(level); // the bar keeps itself within 0 to 10
        // A negative index means the level has no name, and the list keeps its previous choice.
        if (const int name = qualityNameIndex(level); name >= 0)
            m_qualityList->setCurrentIndex(name);
    }
    m_qualityEditChanging = false;
}

void ResizeDialog::trackBarMoved(int level)
{
    if (m_qualityComboChanging || m_qualityEditChanging)
        return;
    m_trackBarChanging = true;
    m_qualityField->setText(QString::number(level));
    if (const int name = qualityNameIndex(level); name >= 0)
        m_qualityList->setCurrentIndex(name);
    m_trackBarChanging = false;
}

// Only digits can be typed into the width; editing keys (Backspace, Delete, arrows) still work.
bool ResizeDialog::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_widthField && e->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(e)->text();
        // Editing keys produce no text or non-printable text and pass; a printable character other
        // than a digit is swallowed.
        if (!text.isEmpty() && text.at(0).isPrint() &&
            (text.at(0) < QLatin1Char('0') || text.at(0) > QLatin1Char('9')))
            return true;
    }
    return GuardedEvents<QDialog>::eventFilter(watched, e);
}

// Reads the two size fields; with reportProblems a field that is not a size is named in a box
// and given the focus, so that the user can mend it.
bool ResizeDialog::readSize(bool reportProblems)
{
    const std::pair<QLineEdit*, const char*> fields[] = {{m_widthField, param::kResizeWidth},
                                                         {m_heightField, param::kResizeHeight}};
    // Whole sentences, so that each language can say them its own way; the limits come from the
    // settings' ranges and are written as the fields take them, without separators.
    const QString problems[] = {tr("Enter a width from %1 to %2 pixels."),
                                tr("Enter a height from %1 to %2 pixels.")};
    int values[2] = {};
    for (int i = 0; i < 2; ++i) {
        // integerRange must know both keys, since its result is dereferenced directly.
        const IntegerRange range = *integerRange(QLatin1String(fields[i].second));
        const std::optional<int> value = wholeNumber(fields[i].first->text(), range);
        if (!value) {
            if (reportProblems) {
                QMessageBox::warning(this, windowTitle(),
                                     problems[i].arg(range.lowest).arg(range.highest));
                // Under the size "As is" the fields are hidden: show them to be mended.
                m_widthField->setVisible(true);
                m_heightField->setVisible(true);
                fields[i].first->setFocus();
                fields[i].first->selectAll();
            }
            // Stops at the first bad field, width before height; m_width and m_height keep their
            // earlier values.
            return false;
        }
        values[i] = *value;
    }
    m_width = values[0];
    m_height = values[1];
    return true;
}

void ResizeDialog::okClicked()
{
    // The size matters only to "Optimize"; under "As is" a field left unfinished is not kept.
    const bool sizeValid = readSize(!asIs());
    if (!sizeValid && !asIs())
        return;
    // In paste mode nothing is copied and no setting is written; the choices stay readable through
    // asIs, qualityLevel and keepLocation.
    if (m_mode == Mode::Paste) {
        accept();
        return;
    }
    // The strip appears first, so it is on screen while the settings are written and the photos
    // processed.
    showProgressLayout();
    writeSettings(sizeValid);
    if (asIs())
        copyAsIs();
    else
        scaleAndRecompress();
    // Accepts after the work ends, also when it was cancelled.
    accept();
}

void ResizeDialog::showProgressLayout()
{
    // The dialog keeps its width and becomes a strip of the progress bar's height.
    m_progressArea->setMinimumWidth(m_optimizeBox->width());
    m_asIs->hide();
    m_optimize->hide();
    m_optimizeBox->hide();
    m_locationNote->hide();
    m_okButton->hide();
    m_cancelButton->hide();
    m_cancelRequested = false;
    // From here on reject cancels the work instead of closing, and the location note stays hidden.
    m_inProgressLayout = true;
    m_progressArea->show();
    m_cancelResize->setFocus();
}

// The photos are processed even when the settings cannot be written; the failure is reported.
void ResizeDialog::writeSettings(bool sizeValid)
{
    // Without prepare there is no store, and nothing is saved.
    if (!m_store)
        return;
    try {
        // An invalid size is not saved, so the stored size keeps its previous value.
        if (sizeValid) {
            m_store->writeParameter(QLatin1String(param::kResizeWidth), Variant(qint32(m_width)));
            m_store->writeParameter(QLatin1String(param::kResizeHeight), Variant(qint32(m_height)));
        }
        m_store->writeParameter(QLatin1String(param::kResizeQuality),
                                Variant(qint32(qualityLevel())));
        m_store->writeParameter(QLatin1String(param::kAsis), Variant(asIs()));
        m_store->writeParameter(QLatin1String(param::kKeepLocation), Variant(keepLocation()));
    } catch (...) {
        reportException(this, std::current_exception());
    }
}

const HostItemList& ResizeDialog::photos() const
{
    // Otherwise the one-item list of the dragged photo.
    if (m_mode == Mode::SelectedPhotos && m_selectedPhotos)
        return *m_selectedPhotos;
    return m_draggedPhoto;
}

// Copies each photo into the working folder as it is, or converted to JPEG when the user agrees,
// and places it. Cancel (the button or Escape) stops before the next photo.
void ResizeDialog::copyAsIs()
{
    const HostItemList& items = photos();
    // At least 1, so an empty list does not give a range of 0 to 0; with 3 photos the bar shows 0,
    // 1 and 2 while they are placed, then 3.
    m_progress->setRange(0, qMax(1, items.count()));
    m_progress->setValue(0);
    for (int i = 0; i < items.count(); ++i) {
        // Lets a Cancel click or Escape be handled between photos; the flag is checked just after.
        QApplication::processEvents();
        if (m_cancelRequested)
            break;
        const HostItemRecord* item = items.at(i);
        const QString path = hostPath(item->id);
        const QString fileName = QFileInfo(path).fileName();
        QString destination;
        if (fileName.isEmpty()) {
            // The host knows no file: placing nothing reports the photo as unreadable.
        } else if (isSentAsItIs(path)) {
            // unusedFilePath picks a name not already present in the working folder, and the copy
            // gets owner read and write permission whatever the source had.
            destination = unusedFilePath(m_workingFolder, fileName);
            // A failed copy still places the destination path, which then does not exist.
            if (QFile::copy(path, destination))
                QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner);
        } else {
            const auto answer = QMessageBox::question(
                this, tr("Confirm"),
                tr("You can use JPEG and GIF images only!\nDo you wish to convert \n%1\nto JPEG "
                   "format?")
                    .arg(QDir::toNativeSeparators(path)),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
            // Cancel stops all remaining photos; No skips this one without placing anything.
            if (answer == QMessageBox::Cancel)
                break;
            if (answer != QMessageBox::Yes)
                continue;
            const MvApplyQuickFilterFn convert = hostApi().ApplyQuickFilter;
            if (!convert) {
                // The warning comes once per dialog; later photos needing conversion are skipped
                // silently.
                if (!m_toldCannotConvert)
                    QMessageBox::warning(this, windowTitle(), tr(kCannotConvert));
                m_toldCannotConvert = true;
                continue;
            }
            destination = unusedFilePath(m_workingFolder, jpegFileName(fileName));
            MvQuickFilterBlock filter{};
            filter.filter = 0;
            MvQuickSaveBlock save{};
            save.format = 1;
            save.option = 3;
            save.quality = 100;
            // Both blocks go to the host as raw bytes, and the destination is encoded in the local
            // file-name encoding.
            convert(item->id, reinterpret_cast<const uint8_t*>(&filter),
                    reinterpret_cast<const uint8_t*>(&save),
                    QFile::encodeName(destination).constData());
        }
        m_progress->setValue(i);
        if (m_placePhoto)
            m_placePhoto(destination, item->id);
    }
    m_progress->setValue(m_progress->maximum());
}

// Has the host scale and recompress every photo into the working folder in one call, then places
// what it wrote in order. A photo the host could not write keeps its place with a file that does
// not exist, which placing reports (unless the user cancelled).
void ResizeDialog::scaleAndRecompress()
{
    const HostItemList& items = photos();
    // 100 per photo; copyProgress puts the host's positions on the bar unchanged.
    m_progress->setRange(0, qMax(1, items.count() * 100));
    m_progress->setValue(0);
    // Draws the progress layout before the host takes over.
    QApplication::processEvents();
    const MvCopyListToTempFn copyList = hostApi().CopyListToTemp;
    // Only a host with the flags can be told to keep the location; an older one keeps it anyway.
    const MvCopyListToTemp2Fn copyListWithFlags = hostApi().CopyListToTemp2;
    // Without a host function or without photos nothing is placed, and the bar stays at 0.
    if ((!copyList && !copyListWithFlags) || items.count() == 0)
        return;
    HostStringList outputs;
    {
        // The lock is held for the whole host call, so copyProgress runs while it is held.
        std::lock_guard lock(HostCallLock);
        const QByteArray folder = QFile::encodeName(m_workingFolder);
        if (copyListWithFlags)
            copyListWithFlags(items.c(), folder.constData(), m_width, m_height, qualityLevel() * 10,
                              &ResizeDialog::copyProgress, this, outputs.c(),
                              keepLocation() ? MV_COPY_KEEP_LOCATION : 0);
        else
            copyList(items.c(), folder.constData(), m_width, m_height, qualityLevel() * 10,
                     &ResizeDialog::copyProgress, this, outputs.c());
    }
    for (int i = 0; i < outputs.count(); ++i) {
        // Outputs pair with items by position; an output beyond the item count is placed with id
        // -1.
        const int32_t id = i < items.count() ? items.at(i)->id : -1;
        if (m_placePhoto)
            m_placePhoto(QFile::decodeName(outputs.at(i).c_str()), id);
    }
}

void ResizeDialog::copyProgress(void* context, int32_t position, void*, uint8_t* cancel)
{
    // The context is the dialog, passed as this with the host call.
    auto* dialog = static_cast<ResizeDialog*>(context);
    try {
        dialog->m_progress->setValue(position);
    } catch (...) {
        // Nothing may unwind into the host.
    }
    // The host may pass no cancel flag; otherwise it gets 1 once the user asked to cancel.
    if (cancel)
        *cancel = dialog->m_cancelRequested ? 1 : 0;
}

void ResizeDialog::cancelResizeClicked()
{
    QApplication::processEvents();
    m_cancelRequested = true;
}

void ResizeDialog::reject()
{
    // While the work runs, Escape or closing the window only requests cancellation; okClicked
    // closes the dialog when the work ends.
    if (m_inProgressLayout) {
        cancelResizeClicked();
        return;
    }
    QDialog::reject();
}

} // namespace mv
