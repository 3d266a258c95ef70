-- The nurse's drugs from the physician's order: today's order of stay 201 (7302) gains a morning
-- Ketonal, one tablet, and the ward store a Ketonal batch without an expiry date beside the two
-- dated ones, so that "&Wg zlecenia" books it from the undated batch first. Keys 9700-9799.

INSERT INTO POZ_ZLEC_LEKOW (KLUCZ, POBYT, ZLECENIE, POZYCJA, MATERIAL, PRODUKT, NAZWAIOPIS, ILOSC, JM, ZUZYCIE,
                            JM_ZUZYCIA, PORA_PODANIA, GODZ_PODANIA, DROGA_PODANIA, DATA_OD, UTWORZYL, UTWORZONO)
VALUES (9701, 201, 7302, 3, 9501, 9501, 'Ketonal tabl. 100 mg, tabl. 100 mg', 100, 'mg', 1, 'tabl.', 'R', ';8', 'U',
        CAST(CURRENT_DATE AS TIMESTAMP), 1, CURRENT_TIMESTAMP);
INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA, SERIA, STATUS, UTWORZYL, UTWORZONO)
VALUES (9711, 103, 9501, 9501, 5, 2.5, 0.5, 'KT2399', 'A', 1, CURRENT_TIMESTAMP);

