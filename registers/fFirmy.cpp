#include "registers/fFirmy.h"

#include <QFormLayout>

TfrmFirmy::TfrmFirmy(QWidget* parent) : TfrmFirmyTemplate(parent) {
    setWindowTitle(QStringLiteral("Kartoteka firm"));
    m_wierszUeNip->hide();
    if (QWidget* etykieta = UkladOpisu()->labelForField(m_wierszUeNip))
        etykieta->hide();
    DodajEdycje(UkladOpisu(), QStringLiteral("Kod NFZ"), QStringLiteral("KOD_SWIADCZ"));
    DodajEdycje(UkladOpisu(), QStringLiteral("Typ świadczeniodawcy"), QStringLiteral("TYP_SWD"));
    DodajEdycje(UkladOpisu(),
                QStringLiteral("Nr księgi rejestrowej podmiotów wyk.działalność leczniczą (część I kodu MZ)"),
                QStringLiteral("KSIEGA_REJESTROWA"));
}
