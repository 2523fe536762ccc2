// An in-line name field: shows a channel or device name read-only, reports a single click only once
// the double-click interval has passed, and becomes editable on a double click. Owners may let it
// show a shortened form of the name that fits its width, and may give it a context menu.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QTimer>

class QMenu;

class ZCInLineTextEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ZCInLineTextEdit(QWidget* parent = nullptr);
    ~ZCInLineTextEdit() override;

    // Keeps the whole name; shows it, or its shortened form when shortening is enabled.
    void SetFullText(const QString& text);
    QString GetFullText() const { return m_strFullText; }
    void SetShorteningEnabled(bool enabled) { m_bShorteningEnabled = enabled; }
    bool IsShorteningEnabled() const { return m_bShorteningEnabled; }
    // Run at the cursor on a right-button press; not owned (null: none).
    void SetContextMenu(QMenu* menu) { m_pContextMenu = menu; }
    QMenu* GetContextMenu() const { return m_pContextMenu; }

signals:
    void mouseDClicked();
    void textEditCompleted();
    void populateContextMenu();
    void mouseLeftBtnClicked();
    void customFocusOutEvent();
    void mouseLeftBtnDClicked();

public slots:
    void OnEditingFinished();
    void OnMouseSingleClickTimeOut();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

    // The shortened form when shortening is enabled, else the full text.
    void ShowFullOrShortened();

private:
    // Takes an edited text as the new name when the user changed it in an editable field.
    void CommitModifiedText();

    QTimer m_singleClickTimer;
    bool m_bSingleClickPending = false;
    QString m_strFullText;
    bool m_bShorteningEnabled = false;
    QMenu* m_pContextMenu = nullptr;
};
