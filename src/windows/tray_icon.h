// The tray icon of stealth mode: the main window hides and only an icon in the
// desktop's notification area shows; any mouse activity on it brings the window back.
// The desktop's service sits behind TrayService, so tests can use a fake one.
#pragma once
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSystemTrayIcon;

// Mouse activity on the icon, as the desktop reports it.
enum class TrayActivity { Click, DoubleClick, Context, Middle, Other };

class TrayService {
 public:
  virtual ~TrayService() = default;
  // Whether this desktop has a notification area at all.
  virtual bool Available() const = 0;
  virtual void Show(const QIcon& icon, const QString& tooltip) = 0;
  virtual void Update(const QIcon& icon, const QString& tooltip) = 0;
  virtual void Hide() = 0;
  std::function<void(TrayActivity)> activity;  // set by the TrayIcon
};

// The desktop's own, on QSystemTrayIcon.
std::unique_ptr<TrayService> MakeQtTrayService(QObject* parent);

class TrayIcon : public QObject {
  Q_OBJECT
 public:
  explicit TrayIcon(std::unique_ptr<TrayService> service, QObject* parent = nullptr);
  ~TrayIcon() override;

  QObject* owner = nullptr;
  void SetIcon(const QIcon& i) { icon_ = i; }
  const QIcon& Icon() const { return icon_; }
  // Kept with a NUL after it; read back without.
  void SetTooltip(const QString& t) { tip_ = t + QChar(u'\0'); }
  QString Tooltip() const { return tip_.isEmpty() ? QString() : tip_.left(tip_.size() - 1); }
  int16_t State() const { return state_; }  // 0 removed, 1 added, 2 modified
  bool Available() const { return service_->Available(); }

  void Add();
  void Modify();
  void Remove();

  // An activity report from the service: MouseDown(1) first, then what it was.
  void Report(TrayActivity a);
  TrayService& Service() { return *service_; }

 signals:
  void MouseDown(int button);
  void MouseUp(int button);
  void MouseDblClick(int button);

 private:
  std::unique_ptr<TrayService> service_;
  QIcon icon_;
  QString tip_;
  int16_t state_ = 0;
  bool busy_ = false;
};
