#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <memory>

class QFormLayout;
class QTabWidget;
class QToolButton;
class TKvnAction;
class TKvnDBAction;
class KvnDataSet;
class TKvnDBComboBox;
class TKvnDBEdit;
class TKvnRegisterActions;
class TdmFirmy;
class TskFirmy;

// The key of the firm made in the last modal call of a firm window; 0 otherwise.
inline int KluczNowejFirmy = 0;

// What a firm window is opened on: for a modal call the firm (0 a new firm) and the group of a new
// firm, and the caller's firm module to work over (none: the window keeps its own).
struct TKontekstFirmy {
    static constexpr const char* Opis = "firma i moduł firm";
    int Firma = 0;
    QString Grupa;
    TdmFirmy* Firmy = nullptr;
    // Arguments 0 the firm's key, 1 the group; the parameter object the firm module.
    static TKontekstFirmy ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The template of the firm windows: the firm page "Opis i adres firmy" over a firm module, own
// or borrowed from the caller, with saving, deleting, the look-up and the portal registration.
class TfrmFirmyTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmFirmyTemplate(QWidget* parent = nullptr);
    ~TfrmFirmyTemplate() override;

    void Install() override;
    void FormCleanup() override;
    void KvnTestForm() override;

    TdmFirmy* dmFirmy() const;

    // The checks of the current firm's NIP and the REGON look-ups.
    // The public NIP check page in the viewer, the firm's NIP typed into it once it has loaded.
    void SprawdzenieNipPrzegladarka();
    void SprawdzenieNip();
    void SprawdzenieNipNaDzien();
    // The White List data of the firm on the day, shown in TdlgKontaBankowe over the module.
    void PodatnikNIP(const QDate& ADate);
    void PodatnikNIPKonto(const QDate& ADate, const QString& AKonto);
    void PobierzDaneRegon();
    void PobierzDanePelnyRegon();
    // Fills the empty (or "-") fields of the firm row from a REGON answer; the row is put into
    // edit and not saved.
    static void UzupelnijZRegonu(KvnDataSet& AFirma, const QString& AXml, bool APelnyRaport);
    // The edit of a column on the firm page; nullptr when the page has none.
    TKvnDBEdit* Edycja(const QString& column) const { return m_edycje.value(column.toUpper()); }
    // The dictionary list of a column on the firm page; nullptr when the page has none.
    TKvnDBComboBox* Lista(const QString& column) const { return m_listy.value(column.toUpper()); }

    TKvnAction* actNowa = nullptr;
    TKvnAction* actSzukaj = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actFirmaDoSerwera = nullptr;
    TKvnAction* actIdentTarselFirmy = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsOpis = nullptr;
    QPointer<TskFirmy> SkFirmy;

protected:
    // An edit of the column with its caption in the layout of the firm page.
    TKvnDBEdit* DodajEdycje(QFormLayout* layout, const QString& caption, const QString& column);
    // A list of the column over a program dictionary, or over the lines given when the name is
    // empty; added to the layout with its caption when a layout is given.
    TKvnDBComboBox* DodajListe(QWidget* parent, QFormLayout* layout, const QString& caption,
                               const QString& column, const QString& dictionary,
                               const QStringList& lines = {});
    QFormLayout* UkladOpisu() const { return m_ukladOpisu; }
    // The button beside the NIP; descendants give it a menu and show it.
    QToolButton* btnNip = nullptr;
    QWidget* m_wierszUeNip = nullptr;

private:
    void BudujStrone();
    void BudujAkcje();
    void NaZapisNowej();
    void FirmaDoSerwera();

    std::unique_ptr<TKvnRegisterActions> m_akcje;
    // A borrowed module belongs to the caller and may go before this window.
    QPointer<TdmFirmy> m_dmFirmy;
    bool m_firmyZewnetrzne = false;
    bool m_wlasnyModul = false;
    bool m_nowaFirma = false;
    QFormLayout* m_ukladOpisu = nullptr;
    QHash<QString, TKvnDBEdit*> m_edycje;
    QHash<QString, TKvnDBComboBox*> m_listy;
};
