#pragma once

#include "orders/record/tmpHistoria.h"

#include <QPointer>

class QLineEdit;
class QToolButton;
class TobjSzpitala;
class TprnSzpitalnaHistoriaChoroby;

// What the admission room's procedure is opened on: the hospital-stay object, and whether the
// procedure is locked read-only.
struct TKontekstProceduryWrotnii {
    static constexpr const char* Opis = "obiekt pobytu szpitalnego procedury";
    TobjSzpitala* Szpital = nullptr;
    bool Zablokowane = false;
    // Argument 0 the lock; the parameter object the stay object.
    static TKontekstProceduryWrotnii ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Dane procedury": one examination or procedure of the admission-room visit with its order,
// quantity, NFZ flag, PACS data, performer and description, and its printout. The procedures
// list opens it modally over the context above.
class TfrmProceduraWrotnii : public TfrmHistoriaTemplate {
    Q_OBJECT

public:
    explicit TfrmProceduraWrotnii(QWidget* parent = nullptr);
    ~TfrmProceduraWrotnii() override;

    void Install() override;
    void KvnTestForm() override;

    // The entry printed by the stay's medical-history printout window ("PRI").
    void Drukuj();
    void WybierzOsobe();

    TKvnAction* actDrukuj = nullptr;
    QLineEdit* eOsoba = nullptr;
    QToolButton* btnOsoba = nullptr;
    QPointer<TprnSzpitalnaHistoriaChoroby> FprnSzpitalnaHistoriaChoroby;

protected:
    void ZapiszHistorie() override;

private:
    void PokazOsobe();

    TobjSzpitala* FobjSzpitala = nullptr;
};
