// A label that reports clicks, and may show a shortened form of a long name that fits its width
// (the whole name while it is pressed).
#pragma once

#include <QLabel>
#include <QString>

class ZCCustomLabel : public QLabel
{
    Q_OBJECT

public:
    ZCCustomLabel(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    explicit ZCCustomLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCCustomLabel() override;

    void SetFullText(const QString& text);
    QString GetFullText() const { return m_strFullText; }
    void SetShorteningEnabled(bool enabled) { m_bShorteningEnabled = enabled; }
    bool IsShorteningEnabled() const { return m_bShorteningEnabled; }

signals:
    void clicked(QMouseEvent* pMixerControl);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void ShowFullOrShortened();

    bool m_bPressed = false;
    QString m_strFullText;
    bool m_bShorteningEnabled = false;
};
