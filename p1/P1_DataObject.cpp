#include "p1/P1_DataObject.h"

#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"

void TP1_DataObject::DoBledu(const QString& ABlad) {
    m_bledy << ABlad;
    m_saBledy = true;
}

void TP1_DataObject::WyswietlBledy() const {
    if (m_saBledy)
        ShowMsgList(m_bledy);
}

void TP1_DataObject::WywalBledy() const {
    if (!m_saBledy)
        return;
    QString komunikat;
    for (const QString& blad : m_bledy) {
        if (blad.isEmpty())
            continue;
        if (!komunikat.isEmpty())
            komunikat += QStringLiteral("\n\r");
        komunikat += blad;
    }
    throw EKvnError(komunikat);
}
