// A click that leaves a notes field, on an X display (kq4-xvfb-run), with the pointer the window
// system moves and presses (xdotool): the field ends the note from within the click's press, and
// what the note sets off there (a wait that serves the window's events, a box the user answers)
// leaves the click whole. The button clicked gets its click, once, and is not left down.
#include "commonutils_msgbox.h"
#include "zccustommultilinetextedit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr int kClickBoundMs = 5000;

bool PointerLetGo()
{
    return QGuiApplication::mouseButtons() == Qt::NoButton;
}

// A left click at the point of the screen, as the window system brings it: press and release.
::testing::AssertionResult ClickOnTheScreen(const QPoint& at)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                              QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    if (!xdotool.waitForFinished(kClickBoundMs) || xdotool.exitCode() != 0)
        return ::testing::AssertionFailure() << "xdotool: " << xdotool.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(WholeClickOnAnXDisplay, AClickThatEndsANoteReachesItsButtonWhateverTheNoteSetsOff)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is missing: scripts/setup installs it";
    enum class ZEOnTheNote
    {
        eWritten,  // at once
        eWaited,   // behind a wait that serves the window's events until the pointer is let go
        eRefused,  // with a box, answered once the pointer is let go
    };
    const struct
    {
        const char* what;
        ZEOnTheNote on;
    } cases[] = {
        {"a note written at once", ZEOnTheNote::eWritten},
        {"a note written behind a wait", ZEOnTheNote::eWaited},
        {"a note refused with a box", ZEOnTheNote::eRefused},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* notes = new ZCCustomMultiLineTextEdit(&window);
        auto* save = new QPushButton(QStringLiteral("SAVE"), &window);
        layout->addWidget(notes);
        layout->addWidget(save);
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        notes->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return notes->hasFocus(); }, kClickBoundMs));
        QTest::keyClicks(notes, QStringLiteral("doors"));

        int written = 0;
        int clicked = 0;
        QObject::connect(save, &QPushButton::clicked, [&clicked] { ++clicked; });
        QObject::connect(notes, &ZCCustomMultiLineTextEdit::returnPressed, [&] {
            ++written;
            if (c.on == ZEOnTheNote::eWaited)
            {
                // The release comes while this waits.
                EXPECT_TRUE(QTest::qWaitFor(PointerLetGo, kClickBoundMs));
            }
            else if (c.on == ZEOnTheNote::eRefused)
            {
                // The box is the program's own, modal: the window under it hears no release.
                QTimer::singleShot(0, [] {
                    QWidget* box = nullptr;
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&box] {
                            box = QApplication::activeModalWidget();
                            return box != nullptr && box->isVisible() && PointerLetGo();
                        },
                        kClickBoundMs));
                    if (box)
                        QTest::keyClick(box, Qt::Key_Return);
                });
                tqMixerAppUtils::ShowErrorMessage(&window, QStringLiteral("The note was not saved."));
            }
        });
        ASSERT_TRUE(ClickOnTheScreen(save->mapToGlobal(save->rect().center())));
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicked == 1; }, kClickBoundMs)) << "SAVE was not clicked";
        EXPECT_EQ(written, 1);
        EXPECT_FALSE(save->isDown()) << "SAVE is left down";
        // Nothing more comes: the click is told once.
        QCoreApplication::processEvents();
        EXPECT_EQ(clicked, 1);
    }
}
