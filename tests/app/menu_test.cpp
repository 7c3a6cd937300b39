// Start-up and the main menu.

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "app/main_menu.h"
#include "app/startup.h"
#include "support/screen_driver.h"

namespace {

class MenuTest : public ScreenTest {};

const std::vector<std::pair<const char*, const char*>> kButtons = {
    {"B担当一覧", "担当教科一覧"},       {"B担任照会", "担任教員照会"},
    {"B教員一覧", "教員一覧照会"},       {"B教員一括", "教員一括登録"},
    {"B教員登録", "教員登録"},           {"B行事登録", "行事登録"},
    {"B期間登録", "期間登録"},           {"B項目名登", "項目名登録"},
    {"B基本情報", "基本情報登録"},       {"B再編成", "DB再編成"},
    {"B期末処理", "期末処理"},           {"Command8", "希望勤務一覧"},
    {"B変更通知", "授業変更通知"},       {"B教員コマ", "教員コマ照会"},
    {"B時限コマ", "時限コマ照会"},       {"B時割コピー", "時間割コピー"},
    {"B時間割登", "時間割作成"},         {"終了", "終了"},
    {"B教科コピー", "科目・教科コピー"}, {"B教科登録", "教科登録"},
    {"B科目登録", "科目登録"},           {"B時割チェック", "時間割チェック"},
    {"B自動作成", "時間割自動作成"},
};

void registerBusinessYear() {
    insert("業務年度", {{"業_区分", 1},
                        {"業_年度", 2007},
                        {"業_開始日", "2007/04/01"},
                        {"業_終了日", "2008/03/31"}});
}

TEST_F(MenuTest, EveryButtonIsThereWithItsCaptionAndOnlyButtonsWithAFunctionAreEnabled) {
    registerBusinessYear();
    ScreenDriver d(new メニュ(QDate(2008, 2, 10)));
    for (const auto& [name, caption] : kButtons) {
        EXPECT_EQ(d.text(name), QString::fromUtf8(caption)) << name;
        EXPECT_TRUE(d.visible(name)) << name;
    }
    for (const char* frame :
         {"教員情報", "年度情報", "基本情報", "年度処理", "授業情報", "授業基本情報"}) {
        bool found = false;
        for (auto* box : d.screen().findChildren<QGroupBox*>()) found |= box->title() == frame;
        EXPECT_TRUE(found) << frame;
    }
    EXPECT_FALSE(d.enabled("Command8"));  // has no function
    EXPECT_TRUE(d.enabled("終了"));
    // Every button with a function opens its screen or starts its work.
    for (const char* ready :
         {"B時間割登", "B時割コピー", "B教員コマ",   "B時限コマ", "B変更通知",
          "B基本情報", "B項目名登",   "B行事登録",   "B科目登録", "B教科登録",
          "B期間登録", "B教員登録",   "B教員一覧",   "B担当一覧", "B担任照会",
          "B期末処理", "B再編成",     "B教科コピー", "B教員一括", "B時割チェック", "B自動作成"})
        EXPECT_TRUE(d.enabled(ready)) << ready;
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MenuTest, AButtonOpensItsScreenAndTheMenuStaysOpen) {
    registerBusinessYear();
    auto& screens = メニュ::screens();
    const auto saved = screens;
    screens["基本登録"] = [] { return new Screen("基本登録", "基本情報登録"); };
    ScreenDriver d(new メニュ(QDate(2008, 2, 10)));
    d.screen().show();
    ASSERT_TRUE(d.enabled("B基本情報"));
    d.click("B基本情報");
    screens = saved;
    Screen* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = dynamic_cast<Screen*>(w); s && s->formName() == "基本登録") opened = s;
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_TRUE(d.screen().isVisible());
    delete opened;
}

// Run on the test display of 1024x768, and by ctest once more on one of 1366x768.
TEST_F(MenuTest, EveryScreenOpensWholeOnASmallDisplay) {
    registerBusinessYear();
    ScreenDriver d(new メニュ(QDate(2008, 2, 10)));
    d.showActive();
    const QRect room = d.screen().screen()->availableGeometry();
    ASSERT_EQ(room.height(), 768);  // the test display
    for (const auto& entry : メニュ::screens()) {
        const QString& form = entry.first;
        QPointer<Screen> s = static_cast<メニュ&>(d.screen()).open(form);
        if (!s) continue;             // a screen that stops at once with its message
        d.screen().activateWindow();  // the next one opens over the menu again
        QApplication::processEvents();
        const QRect frame = s->frameGeometry();
        EXPECT_TRUE(room.contains(frame))
            << form.toStdString() << " " << frame.width() << "x" << frame.height() << " at "
            << frame.x() << "," << frame.y();
        // Whole inside too: a window the clerk must scroll sideways, or one that hides a button
        // behind its edge, is not one to work in. Only a grid scrolls.
        if (auto* scroll = s->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << form.toStdString();
        }
        for (auto* b : s->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(s)) continue;
            EXPECT_EQ(b->visibleRegion().boundingRect(), b->rect())
                << form.toStdString() << " " << b->objectName().toStdString() << " at "
                << b->mapTo(s, QPoint()).x() << "," << b->mapTo(s, QPoint()).y();
        }
        for (auto* e : s->findChildren<QLineEdit*>()) {  // the year shown whole, not "26"
            if (!e->isVisibleTo(s) || e->text().isEmpty()) continue;
            EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 8)
                << form.toStdString() << " " << e->objectName().toStdString();
        }
        delete s;
    }
    d.key(Qt::Key_Escape);  // a slipped Esc never ends the program
    EXPECT_TRUE(d.screen().isVisible());
}

TEST_F(MenuTest, TheWindowTitleNamesTheSchoolAndTheYear) {
    registerBusinessYear();
    insert("マスタ", {{"マ_番号", "001"}, {"マ_連番", "001"}, {"マ_名称", "桜丘学園"}});
    ScreenDriver d(new メニュ(QDate(2008, 2, 10)));
    EXPECT_TRUE(d.screen().windowTitle().contains("桜丘学園"));
    EXPECT_TRUE(d.screen().windowTitle().contains("2007年度"));
    // A workstation on a server names the database it works on.
    EXPECT_EQ(d.screen().windowTitle().contains(location()), testingOnServer());
}

TEST_F(MenuTest, AFileHeldByAnotherProgramIsSaidToBeInUseNotForeign) {
    SKIP_ON_SERVER();
    Database::close();
    {
        OtherProgram other(OtherProgram::Hold::Write);
        EXPECT_EQ(startUp(QDate(2008, 2, 10)), nullptr);
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().contains("他のプログラムが使用中"))
        << messages.last().toStdString();
    EXPECT_FALSE(messages.last().contains("ではありません"));
    EXPECT_FALSE(messages.last().contains("jikanwari-newdb"));
}

TEST_F(MenuTest, WithoutABusinessYearTheMenuSaysSoAndOpensTheSetUpAgain) {
    onModal([](ScreenDriver&) {});  // closed at the first start without registering
    ScreenDriver d(new メニュ(QDate(2008, 2, 10)));
    EXPECT_TRUE(d.visible("L業務年度"));
    EXPECT_EQ(d.text("L業務年度"), "業務年度が登録されていません。");
    onModal([&](ScreenDriver& setUp) {
        setUp.set("年度", "2007");
        setUp.set("開始日", "2007/04/01");
        setUp.set("終了日", "2008/03/31");
        answer({true});
        setUp.click("B確定");
    });
    d.click("B年度設定");
    EXPECT_EQ(modalOpened, QStringList({"年度登録", "年度登録"}));
    EXPECT_FALSE(d.visible("L業務年度"));
    EXPECT_TRUE(d.screen().windowTitle().contains("2007年度"));
}

TEST_F(MenuTest, AMissingOrForeignDatabaseIsExplainedAndTheProgramDoesNotStart) {
    Database::close();
    QFile::remove(kDatabaseFile);
    EXPECT_EQ(startUp(QDate(2008, 2, 10)), nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().contains("時間割.mdb"));
    EXPECT_TRUE(messages.last().contains("jikanwari-newdb"));

    QFile other(kDatabaseFile);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("a spreadsheet, perhaps");
    other.close();
    EXPECT_EQ(startUp(QDate(2008, 2, 10)), nullptr);
    EXPECT_EQ(messages.shown.size(), 2u);
}

}  // namespace

namespace {

TEST_F(MenuTest, TheDatabaseIsChosenOnTheCommandLineOrInTheSettingsFileNeverWithAPassword) {
    EXPECT_EQ(databaseLocation({}), kDatabaseFile);
    QFile settings(kSettingsFile);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("# the staff room PC\ndatabase = postgresql://server/sakuragaoka\n");
    settings.close();
    EXPECT_EQ(databaseLocation({}), "postgresql://server/sakuragaoka");
    EXPECT_EQ(databaseLocation({"--database", "host=server dbname=x"}), "host=server dbname=x");
    EXPECT_THROW(databaseLocation({"--database"}), DbError);
    // A server is a URL or keyword=value pairs; a file name, with or without '=', is a file.
    for (const char* server : {"postgres://server/x", " dbname = 桜丘 host=server"})
        EXPECT_TRUE(isServerLocation(QString::fromUtf8(server))) << server;
    for (const char* file : {"時間割.mdb", "D:\\学校\\a=b.mdb", "my school=1.mdb", "=x", ""})
        EXPECT_FALSE(isServerLocation(QString::fromUtf8(file))) << file;

    // Refused before any connection is tried, and the password is not shown.
    Database::close();
    EXPECT_EQ(startUp(QDate(2008, 2, 10), "postgresql://staff:secret@server/sakuragaoka"), nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().contains("パスワード")) << messages.last().toStdString();
    EXPECT_FALSE(messages.last().contains("secret"));
}

}  // namespace
