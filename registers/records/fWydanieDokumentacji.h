#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>
#include <memory>

class KvnDataSource;
class TKvnAction;
class TKvnDBAction;
class TKvnDBGrid;
class TKvnRecordLink;
class TKvnRegisterActions;
class TdmPacjenci;

// The history of releases of a patient's medical documentation ("Wydanie dokumentacji medycznej"):
// a grid of the releases with an editor. Opened modally on the patient module of the context below;
// freed on close.
struct TKontekstWydaniaDokumentacji {
    static constexpr const char* Opis = "moduł pacjentów";
    TdmPacjenci* Pacjenci = nullptr;
    // The parameter object is the patient module.
    static TKontekstWydaniaDokumentacji ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

class TfrmWydanieDokumentacji : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmWydanieDokumentacji(QWidget* parent = nullptr);
    ~TfrmWydanieDokumentacji() override;

    // Opens the releases of the module's current patient modally; the window goes on close.
    static void Otworz(TdmPacjenci* ADmPacjenci);

    void Install() override;
    void FormCleanup() override;
    void KvnTestForm() override;

    TdmPacjenci* dmPacjenci() const;

    TKvnAction* actNowe = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actCanEdit = nullptr;
    TKvnAction* actGridEnabled = nullptr;

    TKvnDBGrid* gWydania = nullptr;
    QWidget* Edytor = nullptr;

private:
    void BudujOkno();
    void BudujAkcje();
    void UstawEdycje(bool mozna);

    // The patient module may go before the window, which its action timer still tests then.
    QPointer<TdmPacjenci> m_dm;
    std::unique_ptr<TKvnRegisterActions> m_komendy;
    KvnDataSource* srcPacjent = nullptr;
    KvnDataSource* srcWydanie = nullptr;
    QList<QWidget*> m_kontrolki;
};
