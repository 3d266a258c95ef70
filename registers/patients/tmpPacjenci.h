#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <memory>

class KvnDataSource;
class QFormLayout;
class QLabel;
class QTabWidget;
class TKvnAction;
class TKvnDBAction;
class TKvnDBComboBox;
class TKvnDBEdit;
class TKvnRegisterActions;
class TdmPacjenci;
class TskPacjenci;

// The key of the patient added by the last save of a patient window; 0 after a save of a patient
// that was not new. Callers that open a patient window modally on a new patient read it after OK.
inline int DodanyPacjent = 0;

// What a patient window is opened on: the caller's patient module (none: the window keeps its
// own), the visit it was opened from if any, and for that external mode whether the delete command shows,
// whether a patient is opened on entry (modal window, patient row not being edited), that patient's key (0 a
// new one) and the surname, first name, e-mail address and phone written into a new patient.
struct TKontekstPacjenta {
    static constexpr const char* Opis = "pacjent i moduł pacjentów";
    TdmPacjenci* Pacjenci = nullptr;
    // The parameter object when it is a visit object (TobjDaneWizyty), as the printouts take it.
    QObject* Wizyta = nullptr;
    bool Usuwanie = false;
    bool OtworzPacjenta = false;
    int Pacjent = 0;
    QString Nazwisko;
    QString Imie;
    QString AdresMail;
    QString Telefon;
    // Arguments 0 the delete command, 1 open a patient, 2 its key, 3 to 6 the surname, first
    // name, e-mail address and phone; the parameter object the patient module, or a visit context
    // holding it as "dmPacjenci".
    static TKontekstPacjenta ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Kartoteka pacjentów": the template of the windows that edit one patient. It works on a patient
// module of its own or on the caller's ("external" mode: the module is the caller's and is never
// cleared or freed here), offers the personal-data page, the patient commands (new, find, save,
// cancel, delete, clear), the copy and clearing of the residence address and the patient's
// notifications.
// The context's entry members are read only in external mode.
class TfrmPacjenciTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmPacjenciTemplate(QWidget* parent = nullptr);
    ~TfrmPacjenciTemplate() override;

    void Install() override;
    void CloseTest() override;
    void FormCleanup() override;
    void KvnTestForm() override;
    // Clears the window's patient; descendants clear what they show of it too.
    virtual void WyczyscPacjenta();
    // Once, at the end of the first Install, after the module is bound.
    virtual void PierwszaInstalacja() {}

    TdmPacjenci* dmPacjenci() const;
    bool PacjenciZewnetrzni() const { return FPacjenciZewnetrzni; }

    // The edit of a column of the patient (or its memo record); nullptr when there is none.
    TKvnDBEdit* Edycja(const QString& column) const { return m_edycje.value(column.toUpper()); }
    TKvnDBComboBox* Lista(const QString& column) const { return m_listy.value(column.toUpper()); }

    TKvnAction* actNowy = nullptr;
    TKvnAction* actSzukaj = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actCanEdit = nullptr;
    TKvnAction* actTelefonyCanEdit = nullptr;
    TKvnAction* actZameldowanieDoMieszkania = nullptr;
    TKvnAction* actWyczyscZamieszkanie = nullptr;
    TKvnAction* actPowiadomieniaPacjenta = nullptr;
    TKvnAction* actKontakty = nullptr;

    QTabWidget* PageControl = nullptr;
    QWidget* tsDaneOsobowe = nullptr;
    QLabel* lblNaglowek = nullptr;
    QPointer<TskPacjenci> SkPacjenci;

    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcPacjenciMemo = nullptr;
    KvnDataSource* srcTelefonyPacjenta = nullptr;
    KvnDataSource* srcUprawnieniaDodatkowe = nullptr;

    // The residence-address columns and the registered-address columns they are copied from.
    static const QStringList kPolaZamieszkania;
    static const QStringList kPolaZameldowania;

protected:
    // An edit of the column of the source, added with its caption to the layout; read-only while
    // the action's conditions fail (no action: always editable).
    TKvnDBEdit* DodajEdycje(QWidget* parent, QFormLayout* layout, const QString& caption,
                            const QString& column, KvnDataSource* source, TKvnAction* blokada);
    TKvnDBComboBox* DodajListe(QWidget* parent, QFormLayout* layout, const QString& caption,
                               const QString& column, const QString& dictionary, KvnDataSource* source,
                               TKvnAction* blokada, const QStringList& lines = {});
    void OdswiezNaglowek();
    QFormLayout* UkladDanychOsobowych() const { return m_ukladDanych; }
    // Runs the work on the patient row put into edit, with the automatic calculations off until
    // the last field, so that the address descriptions are worked out once.
    void ZmienAdresZamieszkania(bool kopiuj);

private:
    void BudujStrone();
    void BudujAkcje();
    void Zapisz();

    std::unique_ptr<TKvnRegisterActions> m_akcje;
    QFormLayout* m_ukladDanych = nullptr;
    // A borrowed module belongs to the caller and may go before this window.
    QPointer<TdmPacjenci> FdmPacjenci;
    bool FPacjenciZewnetrzni = false;
    bool m_wlasnyModul = false;
    QHash<QString, TKvnDBEdit*> m_edycje;
    QHash<QString, TKvnDBComboBox*> m_listy;
};
