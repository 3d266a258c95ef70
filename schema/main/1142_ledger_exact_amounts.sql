-- Amounts an older database keeps in floating columns of the ledger's documents, their lines,
-- cash entries and VAT register lines move into exact ones, as the debit and credit did before:
-- a column beside each takes its values, the old one goes and the new one takes its name. Each
-- step is a statement of its own (a column added is usable once its transaction is committed),
-- and each finds its work by what the one before left, so a run broken off goes on where it
-- stopped. A database made by these scripts has no floating amount there and nothing is done.
-- The procedure is only for this script.
SET TERM ^ ;
CREATE OR ALTER PROCEDURE KVN_KWOTY_DOKLADNE_KROK (KROK INTEGER)
AS
DECLARE VARIABLE TABELA VARCHAR(63);
DECLARE VARIABLE KOLUMNA VARCHAR(63);
DECLARE VARIABLE ZMIENNA SMALLINT;
DECLARE VARIABLE DOKLADNA SMALLINT;
BEGIN
  -- Every column of the four tables: whether it is floating and whether its exact twin exists.
  FOR SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME),
        IIF(F.RDB$FIELD_TYPE IN (10, 27), 1, 0),
        (SELECT COUNT(*) FROM RDB$RELATION_FIELDS N WHERE N.RDB$RELATION_NAME = RF.RDB$RELATION_NAME
         AND N.RDB$FIELD_NAME = TRIM(RF.RDB$FIELD_NAME) || '_KVN')
      FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
      WHERE RF.RDB$RELATION_NAME IN ('DOKUMENTYKSIEGOWE', 'POZDOKUMENTOWKSIEGOWYCH', 'DOKUMENTYKASYBANKU',
                                     'POZYCJEREJESTRUVAT')
      INTO :TABELA, :KOLUMNA, :ZMIENNA, :DOKLADNA
  DO
  BEGIN
    IF (KROK = 1 AND ZMIENNA = 1 AND DOKLADNA = 0) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD ' || KOLUMNA || '_KVN NUMERIC(18,4)';
    ELSE IF (KROK = 2 AND ZMIENNA = 1 AND DOKLADNA = 1) THEN
      EXECUTE STATEMENT 'UPDATE ' || TABELA || ' SET ' || KOLUMNA || '_KVN = ' || KOLUMNA;
    ELSE IF (KROK = 3 AND ZMIENNA = 1 AND DOKLADNA = 1) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' DROP ' || KOLUMNA;
    -- The exact column takes the old name once the old one is gone.
    ELSE IF (KROK = 4 AND KOLUMNA LIKE '%\_KVN' ESCAPE '\' AND NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS O
             WHERE O.RDB$RELATION_NAME = :TABELA AND O.RDB$FIELD_NAME = LEFT(:KOLUMNA, CHAR_LENGTH(:KOLUMNA) - 4))) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ALTER COLUMN ' || KOLUMNA || ' TO ' ||
        LEFT(KOLUMNA, CHAR_LENGTH(KOLUMNA) - 4);
  END
END^
SET TERM ; ^

EXECUTE PROCEDURE KVN_KWOTY_DOKLADNE_KROK(1);
EXECUTE PROCEDURE KVN_KWOTY_DOKLADNE_KROK(2);
EXECUTE PROCEDURE KVN_KWOTY_DOKLADNE_KROK(3);
EXECUTE PROCEDURE KVN_KWOTY_DOKLADNE_KROK(4);
DROP PROCEDURE KVN_KWOTY_DOKLADNE_KROK;
