// A page's form (its widgets and what is set up with them) made once: when the page first shows,
// or when the page first reaches for one of its widgets, whichever comes first. A start that never
// opens the page builds and styles none of it. The page keeps the form's widgets in a plain struct
// the holder owns and reaches them only through the holder, so nothing reaches a widget before it
// is made and no page repeats the "made yet?" test.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class QEvent;
class QWidget;

// What does not depend on the form's type: the watch on the page's first show and the making.
class ZCLazyFormWatch : public QObject
{
public:
    bool IsMade() const { return m_bMade; }
    // Makes the form now unless it is made (or is being made).
    void Make() const;
    // Made after its window, the form would come last in the window's tab order: it goes where the
    // page stands, or just before `next` when given (a frame inside a page whose own form was made
    // first, where with both made at once the frame's would come first).
    void SetTabOrderSuccessor(QWidget* next) { m_pNext = next; }

protected:
    ZCLazyFormWatch(QWidget* page, std::function<void()> make);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_pPage;
    std::function<void()> m_Make;
    QPointer<QWidget> m_pNext;
    mutable bool m_bMade = false;
};

// Form is a struct of the page's widget pointers (and whatever else is made with them). `make`
// builds them on the page; while it runs, the holder hands out the form as it stands, so the
// making may itself reach the form through the holder.
template <class Form>
class ZCLazyForm : public ZCLazyFormWatch
{
public:
    ZCLazyForm(QWidget* page, std::function<void()> make) : ZCLazyFormWatch(page, std::move(make)) {}

    Form* operator->()
    {
        Make();
        return &m_Form;
    }
    const Form* operator->() const
    {
        Make();
        return &m_Form;
    }
    // The form when it is made, else nullptr: for what must not make it (a state kept for later).
    Form* IfMade() { return IsMade() ? &m_Form : nullptr; }
    const Form* IfMade() const { return IsMade() ? &m_Form : nullptr; }

private:
    Form m_Form{};
};
