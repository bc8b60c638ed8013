/*
 * Connects the desktop's tray icon to TrayIcon's signals. QtTrayService translates Qt's activation
 * reasons into TrayActivity and passes them to the activity callback, which TrayIcon points at its
 * own Report. In the other direction, Add, Modify and Remove push the stored icon and tooltip to
 * the service and record the state.
 */
#include "windows/tray_icon.h"

#include <QSystemTrayIcon>

namespace {

class QtTrayService : public TrayService {
 public:
  explicit QtTrayService(QObject* parent) : icon_(new QSystemTrayIcon(parent)) {
    QObject::connect(icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason r) {
      // Calling an empty std::function would throw, so activations without a listener are dropped.
      if (!activity) return;
      switch (r) {
        case QSystemTrayIcon::Trigger:
          activity(TrayActivity::Click);
          break;
        case QSystemTrayIcon::DoubleClick:
          activity(TrayActivity::DoubleClick);
          break;
        case QSystemTrayIcon::Context:
          activity(TrayActivity::Context);
          break;
        case QSystemTrayIcon::MiddleClick:
          activity(TrayActivity::Middle);
          break;
        default:
          activity(TrayActivity::Other);
          break;
      }
    });
  }
  bool Available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
  void Show(const QIcon& icon, const QString& tooltip) override {
    // The icon and tooltip are set first, so the entry never appears without them.
    Update(icon, tooltip);
    icon_->show();
  }
  void Update(const QIcon& icon, const QString& tooltip) override {
    icon_->setIcon(icon);
    icon_->setToolTip(tooltip);
  }
  void Hide() override { icon_->hide(); }

 private:
  QSystemTrayIcon* icon_;
};

}  // namespace

std::unique_ptr<TrayService> MakeQtTrayService(QObject* parent) { return std::make_unique<QtTrayService>(parent); }

TrayIcon::TrayIcon(std::unique_ptr<TrayService> service, QObject* parent)
    : QObject(parent), service_(std::move(service)) {
  service_->activity = [this](TrayActivity a) { Report(a); };
}

// The callback captures this, so it is cleared before the members are destroyed.
TrayIcon::~TrayIcon() { service_->activity = nullptr; }

void TrayIcon::Add() {
  service_->Show(icon_, Tooltip());
  state_ = 1;
}

void TrayIcon::Modify() {
  service_->Update(icon_, Tooltip());
  state_ = 2;
}

void TrayIcon::Remove() {
  service_->Hide();
  state_ = 0;
}

void TrayIcon::Report(TrayActivity a) {
  // A handler may show windows and run events; further reports wait for it.
  if (busy_) return;
  // Reports that arrive while this is set are dropped, not queued.
  busy_ = true;
  // Button 1 goes down whatever the activity was, so a context request emits MouseDown(1) and then
  // MouseUp(2).
  emit MouseDown(1);
  switch (a) {
    case TrayActivity::Click:
      emit MouseUp(1);
      break;
    case TrayActivity::DoubleClick:
      emit MouseDblClick(1);
      break;
    case TrayActivity::Context:
      emit MouseUp(2);
      break;
    case TrayActivity::Middle:
    case TrayActivity::Other:
      break;
  }
  busy_ = false;
}
