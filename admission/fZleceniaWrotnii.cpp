#include "admission/fZleceniaWrotnii.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/dmDataBase.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "registers/records/dmPobyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QCheckBox>
#include <QComboBox>

TfrmZleceniaWrotnii::TfrmZleceniaWrotnii(QWidget* parent) : TfrmZleceniaOddzialu(parent) {
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=WROTNII\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=P\n"));
    // The admission room issues no nurse's orders; its kinds end with the referrals from P1.
    actDlaPielegniarki->setVisible(false);
    cbRodzaj->removeItem(6);
    cbWarunki->removeItem(3);
    cbTylkoBiezacego->setText(QStringLiteral("Tylko z bieżącej izby przyjęć"));
}

TfrmZleceniaWrotnii::~TfrmZleceniaWrotnii() = default;

void TfrmZleceniaWrotnii::showEvent(QShowEvent* event) {
    TfrmZleceniaOddzialu::showEvent(event);
    if (Installed() && Obiekt())
        RunReported([this] { OtworzZlecenia(); });
}

bool TfrmZleceniaWrotnii::EdycjaObiektu() const {
    return Obiekt()->EdycjaWrotnii();
}

bool TfrmZleceniaWrotnii::MoznaEdytowac() const {
    return Obiekt()->FCanEditWrotnia;
}

void TfrmZleceniaWrotnii::NoweZlecenie(const QString& ATyp, bool) {
    TobjSzpitala& obj = *Obiekt();
    TdmZlecenia& dm = *obj.dmZlecenia();
    const KvnDataSet& pobyt = *obj.dmPobyty()->Pobyty();
    dm.ZleceniaAppend();
    KvnDataSet& z = *dm.Zlecenia();
    const auto ustaw = [&z](const char* name, const QVariant& value) {
        z.FieldByName(QString::fromLatin1(name)).SetAsVariant(value);
    };
    ustaw("PACJENT", obj.Pacjent());
    ustaw("POBYT", obj.Pobyt());
    ustaw("ZAKLAD", obj.Zaklad());
    obj.ZlecenieZWrotnii(pobyt, z);
    ustaw("RODZAJ", QStringLiteral("J"));
    ustaw("STAN", QStringLiteral("D"));
    ustaw("ZLC_OSOBA", Liczba(pobyt, "ZGL_OSOBA"));
    ustaw("ZLC_ZAKLAD", Liczba(pobyt, "ZGL_ZAKLAD"));
    ustaw("TYP", ATyp);
    const QDateTime teraz = TdmDataBase::GlobalRequired().ServerTime();
    if (ATyp == u"L") {
        // The laboratory order is of the admission: its arrival, for that day.
        const QDateTime przyjecie = Data(pobyt, "ZGL_DATA");
        ustaw("DATA", przyjecie);
        ustaw("NA_KIEDY", QDateTime(przyjecie.date(), QTime(0, 0)));
        ustaw("PILNOSC", QStringLiteral("R"));
    } else {
        ustaw("DATA", teraz);
        if (ATyp != u"S")
            ustaw("NA_KIEDY", QDateTime(teraz.date(), QTime(0, 0)));
    }
}
