// The confirmation asked before a routing change takes outputs that other racks use: a frameless
// dialog that lists the racks to be re-routed and answers OK or Cancel. It can be dragged by any
// point of its face with the left button, since it has no title bar.
#pragma once

#include <QDialog>
#include <QPoint>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class ZCOutputReassignmentDialog : public QDialog
{
    Q_OBJECT
public:
    // One list line per rack, in the order given; each text is read as UTF-8.
    ZCOutputReassignmentDialog(QWidget* parent, const std::vector<std::string>& racks);
    ~ZCOutputReassignmentDialog() override;

    // Builds the dialog for parent and racks and runs it modally: true for OK, false for Cancel or
    // any other way of closing it.
    static bool Confirm(QWidget* parent, const std::vector<std::string>& racks);

    // The form's widgets, by the names they carry.
    struct ZSForm
    {
        QLabel* m_MessageTitle = nullptr;
        QLabel* m_bgLabel = nullptr;
        QPushButton* m_pCancelBtn = nullptr;
        QPushButton* m_pOkBtn = nullptr;
        QListWidget* m_assgnList = nullptr;
    };
    const ZSForm& Form() const { return *m_pUi; }

private slots:
    void on_m_pOkBtn_clicked();
    void on_m_pCancelBtn_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetupUi();

    std::unique_ptr<ZSForm> m_pUi;
    QPoint m_DragPosition;
};
