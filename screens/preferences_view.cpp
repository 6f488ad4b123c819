/*
 * Builds the settings dialog as a scrolling form of titled sections and rows, and writes each
 * control's choice straight into UserSettings. Whenever the settings or the global model report a
 * change, refresh redraws every row from the stored values. Construction runs in a fixed order:
 * layout, connections, style, then a first refresh, because rows must exist before they are
 * connected or filled. Latitude and longitude work differently: typed values live in working
 * copies and are stored only when their rows hide or the dialog closes. Each close runs done's
 * work once, clearing the way for coordinates to be stored and refreshRequested to fire, and
 * showEvent resets that for the next opening.
 */
#include "screens/preferences_view.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "lunar/calendar_day.h"
#include "platform/services/bundle.h"
#include "screens/accessibility.h"
#include "screens/form_rows.h"
#include "screens/form_section.h"
#include "screens/form_sheet.h"
#include "screens/help_link.h"
#include "screens/text_style.h"
#include "settings/preference_codes.h"
#include "settings/sounds.h"
#include "settings/version.h"

namespace tidewatch {
namespace {

// Taken from IconRow so the drawn thumbnails have the same side that row uses.
constexpr int kThumbnailSide = IconRow::kThumbnailSide;

// Eight choices, 0 through 7 inclusive, each labelled with its own number; done() resets any
// stored value outside this range to 2.
QList<FormChoice> dayChoices() {
  QList<FormChoice> days;
  for (qint64 day = 0; day <= 7; ++day) days.append({QString::number(day), day});
  return days;
}

// Labels come from getSoundName so each code shows its sounds-module name; the list order is the
// menu order.
QList<FormChoice> soundChoices() {
  QList<FormChoice> sounds;
  for (qint64 sound : {soundHowl1, soundHowl2, soundInvasion, soundCuckoo}) {
    sounds.append({QString::fromStdString(getSoundName(sound)), sound});
  }
  return sounds;
}

// Built once on first use and returned by reference; the label is what the menu shows, the area
// code is what gets stored.
const QList<FormChoice>& regionChoices() {
  static const QList<FormChoice> regions = {
      {"English", MoonNameArea_English},
      {"English Medieval", MoonNameArea_EnglishMedieval},
      {"Celtic", MoonNameArea_Celtic},
      {"Neo Pagan", MoonNameArea_NeoPagen},
      {"Wiccan", MoonNameArea_Wiccan},
      {"American Indian Cherokee", MoonNameArea_AmericanIndianCherokee},
      {"American Indian Choctaw", MoonNameArea_AmericanIndianChoctaw},
      {"American Indian Dakotah Sioux", MoonNameArea_AmericanIndianDakotahSioux},
      {"American Indian Other", MoonNameArea_AmericanIndianOther},
      {"Colonial American", MoonNameArea_ColonialAmerican},
      {"North American", MoonNameArea_NorthAmerican},
      {"Southern Hemisphere", MoonNameArea_SouthernHemisphere},
      {"South African", MoonNameArea_SouthAfrican},
      {"Chinese", MoonNameArea_Chinese},
  };
  return regions;
}

// An app-icon thumbnail from the bundle at 28 x 28; the Blood drip one framed
// by a thin rounded outline. Empty when the picture is missing.
QPixmap thumbnail(const QString& file, bool outlined, qreal dpr) {
  // The buffer is sized in device pixels (a side of 28 at ratio 2 gives 56 x 56), while painting
  // below uses logical coordinates through the ratio set next.
  QPixmap pixmap(QSize(kThumbnailSide, kThumbnailSide) * dpr);
  pixmap.setDevicePixelRatio(dpr);
  // Filled transparent first so a missing resource still yields a correctly sized, empty
  // thumbnail.
  pixmap.fill(Qt::transparent);
  const auto path = platform::Bundle::main().urlForResource(QStringLiteral("/Icons/") + file);
  // No resource: the blank pixmap is returned, so the row keeps its layout.
  if (!path) return pixmap;
  QSvgRenderer renderer(*path);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF frame(0, 0, kThumbnailSide, kThumbnailSide);
  // The SVG is scaled to fill the whole logical frame.
  renderer.render(&painter, frame);
  if (outlined) {
    painter.setPen(QPen(Qt::black, 0.5));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 0.5 pen width so the stroke lies fully inside the pixmap instead of being
    // clipped at its edges.
    painter.drawRoundedRect(frame.adjusted(0.25, 0.25, -0.25, -0.25), 5, 5);
  }
  return pixmap;
}

// Callers add widgets through row->layout() and cast it back to QHBoxLayout, which holds because
// the layout made here is horizontal.
QWidget* textRow(const QString& name, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(name);
  row->setMinimumHeight(44);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 6, 14, 6);
  return row;
}

}  // namespace

// Rows must exist before connectControls wires them and before refresh fills them.
PreferencesView::PreferencesView(UserSettings& settings, GlobalModel& global, QWidget* parent)
    : QDialog(parent), userSettings_(settings), global_(global) {
  setObjectName("PreferencesView");
  setWindowTitle("Settings");
  buildLayout();
  connectControls();
  restyle();
  refresh();
}

// The filter and the connections below are dropped while this object is still a PreferencesView.
PreferencesView::~PreferencesView() {
  form_->removeEventFilter(this);
  // Tearing the children down moves focus out of a coordinate field, which
  // commits it; by then this object is only a QDialog, so nothing may reach it.
  for (QObject* sender : {static_cast<QObject*>(latitude_), static_cast<QObject*>(longitude_),
                          static_cast<QObject*>(&userSettings_), static_cast<QObject*>(&global_)}) {
    // Only connections from these senders to this dialog are cut; their other receivers keep
    // theirs.
    disconnect(sender, nullptr, this, nullptr);
  }
}

void PreferencesView::buildLayout() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // Done accepts, which goes through the overridden done() like every other way out.
  QPushButton* done = addSheetTitleBar(layout, "Settings", this);
  connect(done, &QPushButton::clicked, this, &QDialog::accept);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("formScroll");
  // A resizable widget stretches the form to the viewport width; with no horizontal bar, anything
  // wider would be clipped, which keepFormWhole prevents.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab goes from control to control; the form scrolls to the one it reaches.
  scroll_->setFocusPolicy(Qt::NoFocus);
  keepFocusInView(*scroll_);
  form_ = buildForm();
  scroll_->setWidget(form_);
  layout->addWidget(scroll_, 1);
  // The form scrolls only up and down: the sheet is never narrower than its rows.
  form_->installEventFilter(this);
  // Called once here because the filter only reacts to layout requests that come later.
  keepFormWhole();

  resize(480, 720);
}

QWidget* PreferencesView::buildForm() {
  // Made without a parent; setWidget below gives the scroll area ownership of it.
  auto* form = new QWidget;
  form->setObjectName("formContent");
  auto* layout = new QVBoxLayout(form);
  layout->setContentsMargins(18, 8, 18, 24);
  layout->setSpacing(22);

  auto* general = new FormSection(
      "GENERAL",
      "Specific coordinates overrides automatic location detection. If you deny location services and do not "
      "specify coordinates here, the app will use London, UK.",
      form);
  // Each segment pairs a padded label with the code that is stored.
  distance_ = new SegmentedRow("Distance", {{" Miles ", distanceMiles}, {" km ", distanceKm}});
  speed_ = new SegmentedRow("Speed", {{" MPH ", speedMPH}, {" KPH ", speedKPH}});
  specificCoords_ = new SwitchRow("Specific coordinates");
  latitude_ = new NumberRow("Latitude", -90, 90);
  longitude_ = new NumberRow("Longitude", -180, 180);
  for (QWidget* row :
       {static_cast<QWidget*>(distance_), static_cast<QWidget*>(speed_), static_cast<QWidget*>(specificCoords_),
        static_cast<QWidget*>(latitude_), static_cast<QWidget*>(longitude_)}) {
    general->addRow(row);
  }
  // Hidden until refresh finds the switch on; showCoordinates then fills them from storage before
  // showing them.
  latitude_->hide();
  longitude_->hide();
  layout->addWidget(general);

  auto* refresh = new FormSection("REFRESH", "Update information when the app returns from the background.", form);
  refresh_ = new SwitchRow("Refresh");
  refresh->addRow(refresh_);
  layout->addWidget(refresh);

  auto* period = new FormSection(
      "PERIOD", "Define a period either side of full/new moon when you might think people start going nuts.", form);
  daysEitherSide_ = new MenuPickerRow("Days either side", dayChoices());
  period->addRow(daysEitherSide_);
  layout->addWidget(period);

  // Untitled; refresh hides the whole section when supportsAppIconChange is false.
  appIconSection_ = new FormSection({}, {}, form);
  appIconSection_->setObjectName("appIconSection");
  changeAppIcon_ = new SwitchRow("Change app icon during period");
  // Thumbnails are drawn once, for the dialog's pixel ratio at build time.
  const qreal dpr = devicePixelRatioF();
  erieGlow_ = new IconRow("Eerie glow", iconErieGlow, thumbnail("thumbnail-erie-glow.svg", false, dpr));
  // Only the blood drip thumbnail gets the outline.
  bloodDrip_ = new IconRow("Blood drip", iconBloodDrip, thumbnail("thumbnail-blood-drip.svg", true, dpr));
  appIconSection_->addRow(changeAppIcon_);
  appIconSection_->addRow(erieGlow_);
  appIconSection_->addRow(bloodDrip_);
  layout->addWidget(appIconSection_);

  auto* notifications = new FormSection(
      "NOTIFICATIONS",
      "Days Before: Receive a notification 'x' days before the full/new moon.\n\n"
      "Entire Period: Receive a notification every day during the period. The app's badge will display the number "
      "of days remaining in the period.\n\n"
      "Notify days before: Only applicable to 'Day Before' notifications, specifies how many days prior to the "
      "full/new moon event you wish to be notified.",
      form);
  wantNotifications_ = new SwitchRow("Allow notifications");
  notifications->addRow(wantNotifications_);
  // notifyType_ keeps these rows so connectControls and refresh can treat them as one group,
  // marked by value.
  for (const auto& [text, value] : QList<FormChoice>{
           {"Full moon", notifyOfFullMoon}, {"New moon", notifyOfNewMoon}, {"Full & New moons", notifyOfBothMoons}}) {
    notifyType_.append(new CheckmarkRow(text, value));
    notifications->addRow(notifyType_.back());
  }
  timeOfDay_ = new TimeRow("Time of day");
  notifyWhen_ = new SegmentedRow(
      "Notify", {{" Days Before ", notifyWhen_DaysBefore}, {" Entire Period ", notifyWhen_EntirePeriod}});
  notifyDaysBefore_ = new MenuPickerRow("Notify days before", dayChoices());
  soundFull_ = new MenuPickerRow("Full moon sound", soundChoices());
  soundNew_ = new MenuPickerRow("New moon sound", soundChoices());
  for (QWidget* row :
       {static_cast<QWidget*>(timeOfDay_), static_cast<QWidget*>(notifyWhen_), static_cast<QWidget*>(notifyDaysBefore_),
        static_cast<QWidget*>(soundFull_), static_cast<QWidget*>(soundNew_)}) {
    notifications->addRow(row);
  }
  layout->addWidget(notifications);

  auto* moonName = new FormSection("FULL MOON NAME",
                                   "Show the common name for a full moon according to various regions/beliefs.", form);
  moonNameFor_ = new MenuPickerRow("Region/belief", regionChoices());
  moonName->addRow(moonNameFor_);
  layout->addWidget(moonName);

  auto* image =
      new FormSection("MOON IMAGE",
                      "Depict distance: Draws the moon bigger or smaller depending on its distance from the Earth.\n\n"
                      "Depict angle: draws the lit portion of the moon at an angle, as seen from the Earth.",
                      form);
  fullMoonColours_ = new SwitchRow("Full moon colours");
  depictDistance_ = new SwitchRow("Depict distance");
  depictAngle_ = new SwitchRow("Depict angle");
  image->addRow(fullMoonColours_);
  image->addRow(depictDistance_);
  image->addRow(depictAngle_);
  layout->addWidget(image);

  auto* theme = new FormSection("THEME", {}, form);
  // Theme codes, not positions: the second row is dark (2), the third light (1).
  for (const auto& [text, value] : QList<FormChoice>{{"System", 0}, {"Dark", 2}, {"Light", 1}}) {
    theme_.append(new CheckmarkRow(text, value));
    theme->addRow(theme_.back());
  }
  layout->addWidget(theme);

  auto* sidereal = new FormSection("SIDEREAL ZODIAC",
                                   "Replace tropical zodiac information (Western) for sidereal zodiac (Eastern)", form);
  sidereal_ = new SwitchRow("Sidereal zodiac");
  sidereal->addRow(sidereal_);
  layout->addWidget(sidereal);

  auto* about = new FormSection("ABOUT", "FYI people may act bonkers regardless of the moon.", form);
  QWidget* copyrightRow = textRow("Copyright", about);
  copyright_ = new QLabel(copyrightRow);
  copyright_->setObjectName("copyright");
  copyrightRow->layout()->addWidget(copyright_);
  about->addRow(copyrightRow);
  QWidget* versionRow = textRow("Version", about);
  auto* versionLayout = static_cast<QHBoxLayout*>(versionRow->layout());
  versionLayout->addWidget(new QLabel("Version", versionRow));
  versionLayout->addStretch(1);
  auto* version = new QLabel(UIApplication::version(), versionRow);
  version->setObjectName("version");
  versionLayout->addWidget(version);
  about->addRow(versionRow);
  QWidget* helpRow = textRow("HelpRow", about);
  auto* help = new PlainFocusButton<QPushButton>("Help", helpRow);
  // "Help" lines up with the texts above it, so its ring stands around it.
  ringOnFocus(*help, 3, 6);
  help->setObjectName("formLink");
  // With autoDefault off, pressing Enter in a field does not trigger Help.
  help->setAutoDefault(false);
  help->setCursor(Qt::PointingHandCursor);
  static_cast<QHBoxLayout*>(helpRow->layout())->addWidget(help);
  static_cast<QHBoxLayout*>(helpRow->layout())->addStretch(1);
  about->addRow(helpRow);
  layout->addWidget(about);
  // The address is read at click time, so a change in the global model applies without rebuilding
  // the form.
  connect(help, &QPushButton::clicked, this, [this] { openHelpPage(global_.websiteHelp()); });

  // The trailing stretch keeps the sections packed at the top when the form is shorter than the
  // viewport.
  layout->addStretch(1);
  return form;
}

// Most rows write straight to settings; the settings then emit changed, which runs refresh, so
// each row is redrawn from storage rather than trusted as set.
void PreferencesView::connectControls() {
  UserSettings& s = userSettings_;
  connect(distance_, &SegmentedRow::chosen, &s, &UserSettings::setDistance);
  connect(speed_, &SegmentedRow::chosen, &s, &UserSettings::setSpeed);
  connect(specificCoords_, &SwitchRow::flipped, &s, &UserSettings::setSpecificCoords);
  // A latitude commit only updates the working copy and echoes it to the row; storage waits for
  // storeCoordinates.
  connect(latitude_, &NumberRow::committed, this, [this](double value) {
    lat_ = value;
    latitude_->setValue(value);
  });
  connect(longitude_, &NumberRow::committed, this, [this](double value) {
    lon_ = value;
    longitude_->setValue(value);
  });
  connect(refresh_, &SwitchRow::flipped, &s, &UserSettings::setRefreshWhenComeToForeground);
  connect(daysEitherSide_, &MenuPickerRow::chosen, &s, &UserSettings::setDaysEitherSide);
  connect(changeAppIcon_, &SwitchRow::flipped, &s, &UserSettings::setChangeAppIcon);
  // Both icon rows feed the same setter with their own value, so choosing one unmarks the other on
  // the next refresh.
  for (IconRow* row : {erieGlow_, bloodDrip_}) connect(row, &CheckmarkRow::chosen, &s, &UserSettings::setAppIconType);
  connect(wantNotifications_, &SwitchRow::flipped, &s, &UserSettings::setWantNotifications);
  for (CheckmarkRow* row : notifyType_) connect(row, &CheckmarkRow::chosen, &s, &UserSettings::setNotifyType);
  // The stored day keeps its date; only the wall-clock time moves, through the
  // device calendar so a time skipped by a clock change moves on by the gap.
  connect(timeOfDay_, &TimeRow::timeChosen, this,
          [&s](int hour, int minute) { s.setNotifyTimeOfDay(setTime(s.notifyTimeOfDay(), hour, minute)); });
  connect(notifyWhen_, &SegmentedRow::chosen, &s, &UserSettings::setNotifyWhen);
  connect(notifyDaysBefore_, &MenuPickerRow::chosen, &s, &UserSettings::setNotifyDaysBefore);
  connect(soundFull_, &MenuPickerRow::chosen, &s, &UserSettings::setNotifySoundFull);
  connect(soundNew_, &MenuPickerRow::chosen, &s, &UserSettings::setNotifySoundNew);
  connect(moonNameFor_, &MenuPickerRow::chosen, &s, &UserSettings::setMoonNameFor);
  connect(fullMoonColours_, &SwitchRow::flipped, &s, &UserSettings::setShowFullMoonColours);
  connect(depictDistance_, &SwitchRow::flipped, &s, &UserSettings::setDepictDistance);
  connect(depictAngle_, &SwitchRow::flipped, &s, &UserSettings::setDepictAngle);
  for (CheckmarkRow* row : theme_) connect(row, &CheckmarkRow::chosen, &s, &UserSettings::setTheme);
  connect(sidereal_, &SwitchRow::flipped, &s, &UserSettings::setShowSiderealZodiac);

  // Theme watcher: the window follows a new theme while the sheet is open.
  connect(&s, &UserSettings::themeChanged, this, [this] { utilities_.overrideDisplayMode(); });
  connect(&s, &UserSettings::changed, this, &PreferencesView::refresh);
  connect(&global_, &GlobalModel::changed, this, &PreferencesView::refresh);
}

void PreferencesView::refresh() {
  const UserSettings& s = userSettings_;
  distance_->setValue(s.distance());
  speed_->setValue(s.speed());
  specificCoords_->setOn(s.specificCoords());
  // closing_ keeps the coordinate rows from reappearing when a change notified during done()
  // triggers refresh.
  showCoordinates(s.specificCoords() && !closing_);
  refresh_->setOn(s.refreshWhenComeToForeground());
  daysEitherSide_->setValue(s.daysEitherSide());

  appIconSection_->setVisible(supportsAppIconChange);
  changeAppIcon_->setOn(s.changeAppIcon());
  for (IconRow* row : {erieGlow_, bloodDrip_}) {
    row->setVisible(s.changeAppIcon());
    // A row is marked only when its value equals the stored type; a stored type matching neither
    // leaves both unmarked.
    row->setMarked(row->value() == s.appIconType());
  }

  // A switch that could not be read shows as neither on nor off, with the
  // rows hidden: what is queued still comes, and nothing new is made. Other
  // lost settings show the defaults they hold.
  const bool known = s.reminderSettingKnown(QStringLiteral("wantNotifications"));
  if (known) {
    wantNotifications_->setOn(s.wantNotifications());
  } else {
    wantNotifications_->setUnknown();
  }
  // False for an unreadable switch as well as for off, so the dependent rows hide in both cases.
  const bool notify = known && s.wantNotifications();
  for (CheckmarkRow* row : notifyType_) {
    row->setVisible(notify);
    row->setMarked(row->value() == s.notifyType());
  }
  // Only the hour and minute are shown; the date part is kept by the timeChosen handler.
  const Date time = s.notifyTimeOfDay();
  timeOfDay_->setTime(static_cast<int>(getHour(time)), static_cast<int>(getMin(time)));
  notifyWhen_->setValue(s.notifyWhen());
  notifyDaysBefore_->setValue(s.notifyDaysBefore());
  soundFull_->setValue(s.notifySoundFull());
  soundNew_->setValue(s.notifySoundNew());
  for (QWidget* row :
       {static_cast<QWidget*>(timeOfDay_), static_cast<QWidget*>(notifyWhen_), static_cast<QWidget*>(notifyDaysBefore_),
        static_cast<QWidget*>(soundFull_), static_cast<QWidget*>(soundNew_)}) {
    row->setVisible(notify);
  }

  moonNameFor_->setValue(s.moonNameFor());
  fullMoonColours_->setOn(s.showFullMoonColours());
  depictDistance_->setOn(s.depictDistance());
  depictAngle_->setOn(s.depictAngle());
  // Matched by code, not position: a stored 2 marks the "Dark" row.
  for (CheckmarkRow* row : theme_) row->setMarked(row->value() == s.theme());
  sidereal_->setOn(s.showSiderealZodiac());
  copyright_->setText(global_.copyrightStr());
}

void PreferencesView::showCoordinates(bool shown) {
  // A repeated state does nothing, so refresh can call this on every change without storing the
  // coordinates again.
  if (shown == coordinatesShown_) return;
  // Set first: storing the copies notifies, and the refresh that follows must see the new state.
  coordinatesShown_ = shown;
  if (shown) {
    // Reloaded from storage each time the rows appear.
    lat_ = userSettings_.coordsLat();
    lon_ = userSettings_.coordsLon();
    latitude_->setValue(lat_);
    longitude_->setValue(lon_);
  } else {
    // Storing notifies and re-enters refresh; with the flag already false, the nested call returns
    // at the check above.
    storeCoordinates();
  }
  latitude_->setVisible(shown);
  longitude_->setVisible(shown);
}

void PreferencesView::storeCoordinates() {
  // A text still being typed counts as committed; a refused one leaves the copy.
  if (const auto value = latitude_->commit()) lat_ = *value;
  if (const auto value = longitude_->commit()) lon_ = *value;
  userSettings_.setCoordsLat(lat_);
  userSettings_.setCoordsLon(lon_);
}

// closing_ lets this block run once per closing even if done() is called again before the next
// show.
void PreferencesView::done(int result) {
  if (!closing_) {
    closing_ = true;
    // The coordinate rows go with the sheet and store their copies first: the
    // rebuild that the request starts must see the typed place.
    showCoordinates(false);
    const qint64 days = userSettings_.daysEitherSide();
    // A stored value such as 9 or -1 becomes 2 before the rebuild is requested.
    if (days < 0 || days > 7) userSettings_.setDaysEitherSide(2);
    // Emitted after the coordinates and days are stored, so listeners read the final values.
    emit refreshRequested();
  }
  QDialog::done(result);
}

void PreferencesView::showEvent(QShowEvent* event) {
  // Clearing the flag lets the next close do its work again, and lets refresh bring back the
  // coordinate rows hidden at close.
  closing_ = false;
  refresh();
  QDialog::showEvent(event);
}

bool PreferencesView::event(QEvent* event) {
  // A new theme: the style sheet carries the palette's colours, so it is made again.
  if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) restyle();
  return QDialog::event(event);
}

bool PreferencesView::eventFilter(QObject* watched, QEvent* event) {
  // Showing or hiding rows can change the form's minimum width, so it is measured again on each
  // layout request.
  if (watched == form_ && event->type() == QEvent::LayoutRequest) keepFormWhole();
  return QDialog::eventFilter(watched, event);
}

void PreferencesView::keepFormWhole() {
  // Adds the vertical bar and both frame edges: a form minimum of 400, a bar of 12 and a frame of
  // 1 give 414.
  const int side = scroll_->verticalScrollBar()->sizeHint().width() + 2 * scroll_->frameWidth();
  scroll_->setMinimumWidth(form_->minimumSizeHint().width() + side);
}

// styledFor_ is handed to applyFormStyle on every call, so it persists from one restyle to the
// next.
void PreferencesView::restyle() { applyFormStyle(*this, styledFor_); }

}  // namespace tidewatch
