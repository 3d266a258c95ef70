#pragma once

#include "framework/program/KvnParamList.h"
#include "platform/dicom/KvnDicomNasluch.h"
#include "platform/dicom/KvnDicomUrzadzenie.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QDateTime>
#include <QStringList>

class QComboBox;
class QLabel;
class TKvnAction;
class TobjDaneWizyty;

// What the DICOM dialog is opened on: the device definitions and the visit-data object of the
// patient and the entry.
struct TKontekstDicom {
    static constexpr const char* Opis = "definicje urządzeń DICOM i dane wizyty pacjenta";
    QString Definicje;
    TobjDaneWizyty* Wizyta = nullptr;
    // Argument 0 the device definitions; the parameter object the visit-data object.
    static TKontekstDicom ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Obsługa komunikacji DICOM": images for the current medical-record entry from a DICOM device,
// either retrieved from it (the patient's images of the entry's day) or received while the device
// asks for the patient and the procedure as a worklist. Argument 0 is the device definitions (a
// parameter text, one section a device); the parameter object is the visit-data object of the
// patient and the entry. "Zapamiętaj" hands the received working files to the caller through
// OdebraneObrazyDICOM, one path a line.
class TdlgDicomServer : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgDicomServer(QWidget* parent = nullptr);
    ~TdlgDicomServer() override;

    static QString& OdebraneObrazyDICOM();
    // The installation's UID root of study identifiers: section [DICOM] UIDRoot of the settings
    // file when set there; otherwise the root kept in the database for the installation (table
    // KORZENIE_UID), made once as "2.25." and a random UUID as a number, by the server for the first
    // workstation that needs it. Without a database, a root made for the program run.
    static QString KorzenUID();

    void Install() override;

    TobjDaneWizyty* objDaneWizyty = nullptr;
    QComboBox* cbUrzadzenie = nullptr;
    QLabel* lProcedura = nullptr;
    QLabel* lStatus = nullptr;
    QLabel* lStatusBadania = nullptr;
    QLabel* lPobrano = nullptr;
    TKvnAction* actPobierz = nullptr;
    TKvnAction* actOczekiwanie = nullptr;

    const QString& PacId() const { return FPacId; }
    const QString& ProcId() const { return FProcId; }
    const QStringList& Obrazy() const { return FObrazy; }
    const KvnDicomUrzadzenie& Urzadzenie() const { return m_urzadzenie; }
    const KvnDicomWorklista& Worklista() const { return m_worklista; }
    bool Oczekiwanie() const { return FOczekiwanie; }

protected:
    void OkExecute() override;

private:
    static QString NowyKorzenUID();
    void WybierzUrzadzenie();
    void Pobierz();
    void PrzelaczOczekiwanie();
    void ZakonczOczekiwanie();
    void DodajObraz(const QString& plik);
    void UsunObrazy();
    void Odswiez();
    QString Folder() const;

    TKvnParamList m_definicje;
    KvnDicomUrzadzenie m_urzadzenie;
    KvnDicomWorklista m_worklista;
    KvnDicomNasluch m_nasluch;
    QString FPacId;
    QString FProcId;
    QDateTime m_data;
    bool FOczekiwanie = false;
    bool FPobranoDane = false;
    QStringList FObrazy;
    int m_ilePobranych = 0;
    bool m_zainstalowany = false;
};
