#pragma once

#include "framework/dataset/KvnOpenDataObject.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// One signature item of the exchange register.
struct TOpisPodpisu {
    int klucz = 0; // the signed data, 0 for the whole visit
    int wizyta = 0;
    int lp = 0;
    QString typ_danych;
    QDateTime ZmianaPE;     // when the item was made
    QDateTime ZmianaDanych; // the last change of the signed data recorded on the item
};

// One row of the exchange register of a stay or visit, with its signature items.
struct TOpisStatusu {
    int Wizyta = 0;
    QString StatusNFZ;
    QString StatusPE;
    QString StatusJGP;
    int Historia = 0;
    int Lp_NFZ = 0;
    int Lp_PE = 0;
    int Lp_JGP = 0;
    QDateTime ZmianaNFZ;
    QDateTime ZmianaPE;
    QDateTime ZmianaDanych;
    QDateTime ZmianaDanychRozl;
    QDateTime ZmianaJGP;
    bool Poprawnosc = true;
    std::vector<TOpisPodpisu> StatusyPodpisow;
    bool JestPodpisWizyty = false;
    bool SaPodpisyCzastkowe = false;

    // The item of that data key and visit of the type asked (any type for an empty one).
    const TOpisPodpisu* ZnajdzPodpis(int klucz, int wizyta, const QString& typ) const;
};

// Stops or confirms edits and deletes of the data of a stay or visit that were sent to NFZ, settled
// with NFZ or signed, and records the time of each change so that the data are sent again. The
// base of the visit-data objects; they set the installation kind and the three permissions.
class TobjTestyNFZiPodpisu : public TKvnOpenDataObject {
public:
    using TNotifyEvent = std::function<void(const void* sender)>;

    TobjTestyNFZiPodpisu();
    ~TobjTestyNFZiPodpisu() override;

    void RejestrujPowiadamianie(const void* ASender, TNotifyEvent ANotifyEvent);
    void WyrejestrujPowiadamianie(const void* ASender);
    void Powiadom();

    bool PobierzStatusyPobytu(int APacjent, int APobyt, int AWizyta, bool AZawszeCzytaj);
    void WyczyscStatusyPobytu();
    virtual bool PobytZakonczony();
    virtual void AkcjaBeforeEdit(int APacjent, int APobyt, int AWizyta, bool ADotyczyNFZ,
                                 bool APytanieDlaDopuszczalnych, int ADotyczyPE, bool ABezPodpisu,
                                 bool WykonajAfterPost, bool ARozliczenie, const QString& ATypDanychPE);
    virtual void AkcjaBeforeDelete(int APacjent, int APobyt, int AWizyta, bool ADotyczyNFZ, bool ARozliczenie,
                                   int ADotyczyPE, bool ABezPodpisu, const QString& ATypDanychPE);
    void AkcjaAfterPost(bool ARozliczenie, int ADotyczyPE, bool ABezPodpisu, bool AOdswiezanie,
                        const QString& ATypDanychPE);
    void ZapiszZmianyDlaNFZ(int APacjent, int APobyt, int AWizyta);

    const QString& TypInstalacji() const { return FTypInstalacji; }
    void SetTypInstalacji(const QString& value) { FTypInstalacji = value; }
    bool EdycjaZNFZ() const { return FEdycjaZNFZ; }
    void SetEdycjaZNFZ(bool value) { FEdycjaZNFZ = value; }
    const QString& GrupaZakladow() const { return FGrupaZakladow; }
    void SetGrupaZakladow(const QString& value) { FGrupaZakladow = value; }
    bool WTrakcieTestowNFZPodpisu() const { return FWTrakcieTestowNFZPodpisu; }
    void SetWTrakcieTestowNFZPodpisu(bool value) { FWTrakcieTestowNFZPodpisu = value; }
    bool ZmianyPoPodpisie() const { return FZmianyPoPodpisie; }
    void SetZmianyPoPodpisie(bool value) { FZmianyPoPodpisie = value; }
    bool ZmianyPoWysylceNFZ() const { return FZmianyPoWysylceNFZ; }
    void SetZmianyPoWysylceNFZ(bool value) { FZmianyPoWysylceNFZ = value; }
    bool ZmianyPoRozliczeniuNFZ() const { return FZmianyPoRozliczeniuNFZ; }
    void SetZmianyPoRozliczeniuNFZ(bool value) { FZmianyPoRozliczeniuNFZ = value; }

    bool JestStatusPobytu() const { return FJestStatusPobytu; }
    bool SaPodpisyWizyt() const { return FSaPodpisyWizyt; }
    bool SaPodpisyCzastkowe() const { return FSaPodpisyCzastkowe; }
    const QString& StatusNFZ() const { return FStatusNFZ; }
    bool PoprawnoscNFZ() const { return FPoprawnoscNFZ; }
    const QDateTime& ZmianaNFZ() const { return FZmianaNFZ; }
    const QDateTime& ZmianaPE() const { return FZmianaPE; }
    const QDateTime& ZmianaDanych() const { return FZmianaDanych; }
    const QDateTime& ZmianaDanychRozl() const { return FZmianaDanychRozl; }
    const QDateTime& ZmianaDanychPE() const { return FZmianaDanychPE; }
    const QDateTime& ZmianaJGP() const { return FZmianaJGP; }
    bool BlokadaZapisuZmianDlaNFZ() const { return FBlokadaZapisuZmianDlaNFZ; }
    const std::vector<std::unique_ptr<TOpisStatusu>>& ListaStatusow() const { return m_statusy; }

protected:
    QString FTypInstalacji;
    bool FEdycjaZNFZ = false;
    QString FGrupaZakladow;
    int LPacjent = 0;
    int LPobyt = 0;
    int LWizyta = 0;
    int HWizyta = 0;
    int PWizyta = 0;
    bool FWTrakcieTestowNFZPodpisu = false;
    bool FJestStatusPobytu = false;
    bool FSaPodpisyWizyt = false;
    bool FSaPodpisyCzastkowe = false;
    bool FZmianyPoPodpisie = false;
    bool FZmianyPoWysylceNFZ = false;
    bool FZmianyPoRozliczeniuNFZ = false;
    QString FStatusNFZ;
    bool FPoprawnoscNFZ = true;
    QDateTime FZmianaNFZ;
    QDateTime FZmianaPE;
    QDateTime FZmianaDanych;
    QDateTime FZmianaDanychRozl;
    QDateTime FZmianaDanychPE;
    QDateTime FZmianaJGP;
    bool FBlokadaZapisuZmianDlaNFZ = false;

private:
    struct Listener {
        const void* sender;
        TNotifyEvent event;
    };

    void ReadCorrectness(TOpisStatusu& status);
    void ReadSignatures(TOpisStatusu& status, bool allVisits, int itemVisit);
    bool RowSigned(const TOpisStatusu& status, int visit, int dataKey, const QString& type,
                   bool wholeVisitToo, bool& changedAfterSigning) const;

    std::vector<Listener> m_listeners;
    std::vector<std::unique_ptr<TOpisStatusu>> m_statusy;
};
