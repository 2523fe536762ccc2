// A paste far past a name field's room (24 units) into a line edit limited in whole characters:
// 10,000 accented letters (a letter and a combining accent each) and 16,383 halves of flags,
// against the same paste into a line edit with no limit at all, which takes it whole and lays it
// out. The paste is the user's keystroke: the window waits for it whole. The limit reads the text
// once and cuts it before it is laid out; a limit that read it again for each character it took
// out held the window most of a second.
//
// The same pastes into a scene's note (1,024 units and 1,023 bytes), before the note's text, against
// a plain text edit with no limit: the note takes what fits of the paste before it reaches the
// document, where a paste taken whole is laid out and then cut again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <cstdlib>
#include <memory>
#include <string>

#include "ratioreporter.h"
#include "zccustommultilinetextedit.h"
#include "zcwholecharacterlimit.h"

namespace {

constexpr int kRoom = 24;
constexpr int kNoteBytes = 1023;  // a scene's note

QString Paste(int kind)
{
    QString text;
    if (kind == 0)
        for (int i = 0; i < 10000; ++i)
            text += QStringLiteral("e\u0301");
    else
        for (int i = 0; i < 16383; ++i)
            text += QString::fromUcs4(U"\U0001F1E9");
    return text;
}

void PasteInto(benchmark::State& state, bool whole)
{
    QApplication::clipboard()->setText(Paste(static_cast<int>(state.range(0))));
    for (auto _ : state)
    {
        state.PauseTiming();
        QLineEdit edit;
        if (whole)
            LimitToWholeCharacters(&edit, kRoom);
        else
            edit.setMaxLength(kLineEditMaxLength);
        edit.setText(QStringLiteral("Ch 1"));
        state.ResumeTiming();
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        benchmark::DoNotOptimize(edit.text().size());
    }
}

void BM_PasteWholeCharacters(benchmark::State& state)
{
    PasteInto(state, true);
}

void BM_PasteNoLimit(benchmark::State& state)
{
    PasteInto(state, false);
}

// The note shown at the notes field's size, so that the document is laid out as on the page; one
// field for all iterations, its text set again outside the time.
void PasteIntoNote(benchmark::State& state, bool limited)
{
    QApplication::clipboard()->setText(Paste(static_cast<int>(state.range(0))));
    std::unique_ptr<QTextEdit> edit;
    if (limited)
    {
        auto notes = std::make_unique<ZCCustomMultiLineTextEdit>();
        notes->SetMaxLength(ZCCustomMultiLineTextEdit::kNotesMaxLength);
        notes->SetMaxUtf8Bytes(kNoteBytes);
        notes->SetReturnCommits(true);
        edit = std::move(notes);
    }
    else
    {
        edit = std::make_unique<QTextEdit>();
        edit->setAcceptRichText(false);
    }
    edit->resize(841, 419);
    edit->show();
    if (!QTest::qWaitForWindowExposed(edit.get()))
    {
        state.SkipWithError("the note was not shown");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        edit->setPlainText(QStringLiteral("Band arrives 17:30"));
        edit->moveCursor(QTextCursor::Start);
        state.ResumeTiming();
        QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
        benchmark::DoNotOptimize(edit->document()->characterCount());
    }
}

void BM_PasteIntoNote(benchmark::State& state)
{
    PasteIntoNote(state, true);
}

void BM_PasteIntoNoteNoLimit(benchmark::State& state)
{
    PasteIntoNote(state, false);
}

}  // namespace

// 0: accented letters; 1: flags' halves.
BENCHMARK(BM_PasteWholeCharacters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteNoLimit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteIntoNote)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteIntoNoteNoLimit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ZCRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* kind : {"0", "1"})
        reporter.PrintRatio("field limit paste", std::string("BM_PasteWholeCharacters/") + kind,
                            std::string("BM_PasteNoLimit/") + kind, "at most 1");
    for (const char* kind : {"0", "1"})
        reporter.PrintRatio("note limit paste", std::string("BM_PasteIntoNote/") + kind,
                            std::string("BM_PasteIntoNoteNoLimit/") + kind, "at most 1");
    benchmark::Shutdown();
    return 0;
}
