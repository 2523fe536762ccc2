// The LAN-port choice of the inventory page: fills the page's combo box with this computer's
// network interfaces, the one in use selected. It reaches the engine only through the page's
// ZCLanPortInterface.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;

class ZCLanPortInterface
{
public:
    virtual ~ZCLanPortInterface() = default;
    // The interface texts in the engine's order and the current index (-1 when none); the read's
    // result.
    virtual int GetNetworkInterfaces(QStringList& interfaces, int& current) = 0;
};

class ZCLanPort : public QObject
{
    Q_OBJECT
public:
    ZCLanPort() = default;
    int SetInterface(ZCLanPortInterface* lanInterface)
    {
        m_pInterface = lanInterface;
        return 0;
    }
    // Refills the combo box without raising its signals; the interface's result (0 for no box).
    int FillLanPortCombo(QComboBox* combo);
    // "A - B - C" is shown as "B - C - A": the interface's description first, its name last.
    static QString DisplayText(const QString& interfaceText);

private:
    ZCLanPortInterface* m_pInterface = nullptr;
};
