#pragma once

#include "orders/record/RejestracjaZewnetrzna.h"
#include "orders/record/tmpHistoria.h"
#include "platform/xml/XmlDocument.h"

#include <QPointer>
#include <QVariant>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TfrmFarmakoterapiaOperacji;
class TobjSzpitala;
class TprnSzpitalnaHistoriaChoroby;

// One procedure done during a ward stay: performer, place, quantity, the NFZ and statistics
// flags, remarks and the set's description, and for an operation the operation record with its
// team and parent operation; its description can be marked for the discharge letter. The ward's
// procedures list opens it modally over the hospital-stay object on the list's current entry.
class TfrmProceduraOddzialu : public TfrmHistoriaTemplate {
    Q_OBJECT

public:
    explicit TfrmProceduraOddzialu(QWidget* parent = nullptr);
    ~TfrmProceduraOddzialu() override;

    void Install() override;
    void KvnTestForm() override;

    // The extension package's writes and reads of the entry: "POLEDANYCH" (source "HISTORIA" or
    // "MEMO", field or "Section;Key", value) and, for reading, "ZAKLAD".
    int ZapisPolaZewnetrzny(const QString& ANazwa, const QVariantList& AArgs);
    QVariant OdczytPolaZewnetrzny(const QString& ANazwa, const QVariantList& AArgs);

    // The extension package's registration under the entry's ZESTAW, from the first install to
    // the window's end; the event is raised before a save when the package asked for it.
    void PodlaczZewnetrzne();
    void OdlaczZewnetrzne();
    void PrzedZapisemZewnetrzne(const QString& AZdarzenie);
    const QString& FIdentZewnetrzny() const { return m_zewnetrzne.FIdentZewnetrzny; }
    const QString& FFunkcjeZewnetrzne() const { return m_zewnetrzne.FFunkcjeZewnetrzne; }

    // The entry printed by the stay's medical-history printout window ("PRC").
    void Drukuj();
    // The ward-procedure document of the entry for its signature.
    void Podpis();

    TKvnAction* actDrukuj = nullptr;
    TKvnAction* actPodpis = nullptr;
    QPointer<TprnSzpitalnaHistoriaChoroby> FprnSzpitalnaHistoriaChoroby;
    XmlDocument FXMLDokument;

    QString FTypProcedury;
    QString FRodzajProcedury;
    bool FDoWypisuUstawianie = false;

    QWidget* tsZabieg = nullptr;
    QCheckBox* cbDoWypisu = nullptr;
    QComboBox* cbNadrzedna = nullptr;
    // The drugs given during an operation, a page of its own.
    QPointer<TfrmFarmakoterapiaOperacji> FFarmakoterapiaOperacji;

protected:
    void ZapiszHistorie() override;

private:
    struct TOsoba {
        QString pole;
        QLineEdit* opis = nullptr;
        QToolButton* wybierz = nullptr;
        QToolButton* wyczysc = nullptr;
    };
    void BudujDane();
    void BudujZabieg();
    TOsoba& Osoba(QWidget* AParent, class QFormLayout* ALayout, const QString& ACaption, const QString& APole,
                  bool AZCzyszczeniem);
    void WybierzOsobe(const QString& APole);
    void PokazOsoby();
    void WypelnijNadrzedne();
    void UstawDoWypisu();
    void ZmianaDoWypisu(bool AZaznaczone);
    bool DoBiezacegoPobytu() const;

    TobjSzpitala* FobjSzpitala = nullptr;
    QList<TOsoba> m_osoby;
    TRejestracjaZewnetrzna m_zewnetrzne;
};
