#include "app/startup.h"

#include "app/home.h"
#include "app/settings.h"
#include "db/error.h"
#include "db/errorreason.h"
#include "db/progresswatch.h"
#include "db/schema.h"
#include "kit/failurelog.h"

#include <QDate>
#include <QDir>

namespace app {

Program::Program(kit::Shell& shell, QString home, QString lockDir)
    : shell_(shell), home_(std::move(home)), lock_(kInstanceLockName, lockDir.isEmpty() ? QDir::tempPath() : lockDir) {}

Program::~Program() {
    // Child windows show the data module's queries: they go before it does.
    shell_.destroyAllChildren();
    kit::setFailureLogFolder({});
}

Program::Outcome Program::start() {
    // Another copy holds the lock: end at once, no window, nothing created.
    switch (lock_.take()) {
    case InstanceLock::State::Taken:
        break;
    case InstanceLock::State::HeldByAnotherCopy:
        return Outcome::AlreadyRunning;
    case InstanceLock::State::Failed:
        kit::logFailure(QStringLiteral("单实例锁"), lock_.failure());
        shell_.message(QStringLiteral("无法确认本程序是否已经在运行，程序将退出：%1").arg(lock_.failure()),
                       QStringLiteral("错误"), kit::Icon::Error);
        return Outcome::LockFailed;
    }
    kit::setFailureLogFolder(QDir(home_).filePath(QStringLiteral("log")));

    dm1_ = std::make_unique<db::TDM1>();
    main_ = std::make_unique<TMAIN>(shell_, *dm1_, home_);
    main_->defaultBackupName = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    readDisplaySettings();

    if (!openDatabase()) return Outcome::DatabaseFailed;
    reportDuplicateJournalNumbers();
    if (login && !login(*this)) return Outcome::LoginCancelled;
    return Outcome::Running;
}

void Program::readDisplaySettings() {
    const Settings settings(home_);
    main_->birthdayReminderAtStart = settings.readFlag(QStringLiteral("提醒"), true);
    main_->lowStockAlertAtStart = settings.readFlag(QStringLiteral("提醒1"), true);
    main_->setShopName(settings.readText(QStringLiteral("店铺名称")));
    QString background = settings.readText(QStringLiteral("背景"));
    if (background.isEmpty()) background = defaultBackgroundPath(home_);
    main_->setBackground(background);
    main_->setSlogan(settings.readText(QStringLiteral("广告语")));
}

void Program::reportDuplicateJournalNumbers() {
    QStringList numbers = dm1_->duplicateJournalNumbers();
    if (numbers.isEmpty()) return;
    // The program keeps working: numbers are still taken after the largest.
    const bool more = numbers.size() > 20;
    if (more) numbers.resize(20);
    shell_.message(QStringLiteral("会员积分增减历史记录中有编号重复的记录，编号：%1%2。\n"
                                  "程序照常运行；请核对这些记录，删除重复录入的记录。")
                       .arg(numbers.join(QStringLiteral("、")), more ? QStringLiteral("等") : QString()),
                   QStringLiteral("提示"), kit::Icon::Warning);
}

bool Program::openDatabase() {
    try {
        // A home without a database folder is a new installation, and so is
        // one whose folder holds only the leftovers of an interrupted first
        // start. A database folder whose file is missing otherwise is not:
        // that file was moved or lost, and an empty new one in its place
        // would hide it.
        const bool fresh = !QDir(home_).exists(QStringLiteral("database")) || db::isUnfinishedInstallation(home_);
        if (fresh && db::createInstallationIfMissing(home_)) {
            seedHomeFiles(home_);
            if (!main_->background.visible()) main_->setBackground(main_->backgroundPath);
        }
        // Indexes added by a newer version are built over every row of an
        // older database, once: seconds at a million members, shown.
        dm1_->openDatabase(home_, [this](const std::function<void()>& build) {
            const auto progress = shell_.beginProgress(QStringLiteral("打开数据库"),
                                                       QStringLiteral("正在为数据库建立索引，请稍候……"), false);
            db::ProgressWatch watch(dm1_->ADOConnection1, [&] { return progress->step(0, 0); });
            build();
        });
        return true;
    } catch (const db::Error& e) {
        kit::logFailure(QStringLiteral("打开数据库 %1").arg(db::databasePath(home_)), e.message());
        shell_.message(QStringLiteral("无法连接到指定的数据库！请重试！\n原因：") +
                           db::openFailureReason(e, db::databasePath(home_)),
                       QStringLiteral("错误"), kit::Icon::Error);
        return false;
    }
}

} // namespace app
