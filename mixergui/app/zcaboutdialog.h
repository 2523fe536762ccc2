// The about dialog: the versions of the audio-network driver and of the mixer engine as the engine
// reports them, and two buttons that open the product's quick-start guide and user guide with the
// desktop's handler, or say why they cannot. The top bar's about button runs it modally.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class ZCMainWndInterface;

class ZCAboutDialog : public QDialog
{
    Q_OBJECT

public:
    // imageFolder is the resource folder of the dialog's images ("%1" in its style sheets); an
    // empty document file name hides that document's button.
    ZCAboutDialog(QWidget* parent, ZCMainWndInterface* intf, const QString& imageFolder, const QString& versionCaption,
                  const QString& documentsFolder, const QString& userGuideFile, const QString& manualFile);
    ~ZCAboutDialog() override;

    // The top bar's about button: this product's dialog, run modally and destroyed; exec()'s result.
    static int RunFromTopBar(QWidget* topBar, ZCMainWndInterface* intf);

    // Reads the versions from the engine; on failure the two labels stay as they are.
    void UpdateVersions();

public slots:
    void on_btnMixerManual_clicked();
    void on_btnUserGuide_clicked();

private:
    void BuildForm();
    // Opens the document with the desktop's handler; when it is missing or cannot be opened, logs
    // the failure and tells the user in a box that names the document.
    void OpenDocument(const QString& title, const QString& file, const char* failure);

    ZCMainWndInterface* m_pMainWndInt;
    QLabel* m_pLblDriverVersion = nullptr;
    QLabel* m_pLblMixerVersion = nullptr;
    QLabel* m_pDriverVersion = nullptr;
    QLabel* m_pMixerVersion = nullptr;
    QPushButton* m_pBtnMixerManual = nullptr;
    QPushButton* m_pBtnUserGuide = nullptr;
    QString m_strDocumentsFolder;
    QString m_strUserGuideFile;
    QString m_strManualFile;
};
