#pragma once
// One section of a settings form: an optional header, a rounded card of rows
// with hairlines between the rows shown, and an optional footer.

#include <QFrame>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tidewatch {

// The card itself; it draws a line between each two visible rows.
class FormCard : public QFrame {
  Q_OBJECT
 public:
  explicit FormCard(QWidget* parent = nullptr);
  void addRow(QWidget* row);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVBoxLayout* rows_;
};

class FormSection : public QWidget {
  Q_OBJECT
 public:
  // An empty header or footer is left out.
  FormSection(const QString& header, const QString& footer, QWidget* parent = nullptr);

  // The footer describes the rows' named controls to a screen reader: a
  // paragraph that starts with a control's name describes that control (the
  // longest name that fits: "Notify days before", not "Notify"); a footer
  // that names none describes the one row of a section that has one.
  void addRow(QWidget* row);
  QLabel* header() const { return header_; }
  QLabel* footer() const { return footer_; }

 private:
  void describeControls();

  QList<QWidget*> rows_;
  QLabel* header_ = nullptr;
  QLabel* footer_ = nullptr;
  FormCard* card_;
};

}  // namespace tidewatch
