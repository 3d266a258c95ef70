#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QList>
#include <memory>

class KvnDataSource;
class TKvnAction;
class TKvnControl;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnDBGrid;
class TKvnRegisterActions;
class TdmRuchSzpitalny;
class TobjSzpitala;

class TKvnArgs;

// What the passes window is opened on: the hospital-stay object with the ward row open, and
// whether the caller may edit.
struct TKontekstPrzepustek {
    static constexpr const char* Opis = "obiekt pobytu szpitalnego i prawo edycji";
    TobjSzpitala* Szpital = nullptr;
    bool CanEdit = false;
    // Argument 0 the edit right; the parameter object the stay object.
    static TKontekstPrzepustek ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Przepustki oddziału szpitalnego": the passes of the patient's stay on the current ward, a new
// pass, its planned and real return, the withdrawal of the last recorded return and the deletion
// of an open pass; the ward row marks the pass the patient is on.
class TfrmPrzepustkiOddzialu : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmPrzepustkiOddzialu(QWidget* parent = nullptr);
    ~TfrmPrzepustkiOddzialu() override;

    void Install() override;
    void KvnTestForm() override;
    void FormCleanup() override;

    // Set by "Powrót" until the return is saved or cancelled.
    bool Powrot() const { return FPowrot; }

    TKvnDBAction* actNowa = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnAction* actPowrot = nullptr;
    TKvnDBAction* actWycofanie = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnCustomAction* actCanEdit = nullptr;
    TKvnCustomAction* actPowrotCanEdit = nullptr;
    TKvnCustomAction* actGridEnabled = nullptr;

    TKvnDBGrid* gPrzepustki = nullptr;

private:
    void BudujOkno();
    void BudujAkcje();
    void OtworzPrzepustki();
    void Nowa();
    void Zapisz();
    void Wycofanie();
    void Usun();
    void ZnacznikPrzepustki(int AKlucz);

    TobjSzpitala* FobjSzpitala = nullptr;
    TdmRuchSzpitalny* FdmRuchSzpitalny = nullptr;
    bool FCanEdit = false;
    bool FPowrot = false;

    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcPrzepustki = nullptr;
    QList<TKvnControl*> m_edycja;
    QList<TKvnControl*> m_powrot;
    std::unique_ptr<TKvnRegisterActions> m_komendy;
};
