-- The administrations of each order, kept beside the orders instead of looked up in HISTORIA for
-- every order of every list "due today": how many entries name the order and the date of the
-- latest of them (the first entry down the descending index of the order's entries, so an entry
-- without a date counts as given but never as the latest). The entries' trigger writes them in
-- the transaction that adds, moves or removes an entry; the count steps by one, so that two
-- transactions writing entries of one order meet on its row rather than each keep a count the
-- other has not seen. They live beside the orders rather than in their rows, so that an order's
-- window saving the row it read never writes back a date older than the last administration, and
-- an administration never holds the order a physician is editing.

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ZLECENIA_PODANIA')) THEN
    EXECUTE STATEMENT 'CREATE TABLE ZLECENIA_PODANIA (ZLECENIE INTEGER NOT NULL, ILE INTEGER NOT NULL, OSTATNIE TIMESTAMP, CONSTRAINT PK_ZLECENIA_PODANIA PRIMARY KEY (ZLECENIE))';
END^
SET TERM ; ^

-- The entries already written.
DELETE FROM ZLECENIA_PODANIA;
INSERT INTO ZLECENIA_PODANIA (ZLECENIE, ILE, OSTATNIE)
  SELECT H.ZLECENIE, COUNT(*), MAX(H.DATA) FROM HISTORIA H WHERE H.ZLECENIE IS NOT NULL GROUP BY H.ZLECENIE;

SET TERM ^ ;
CREATE OR ALTER TRIGGER HISTORIA_PODANIA_ZLECENIA FOR HISTORIA
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
BEGIN
  IF (UPDATING AND OLD.ZLECENIE IS NOT DISTINCT FROM NEW.ZLECENIE AND OLD.DATA IS NOT DISTINCT FROM NEW.DATA) THEN
    EXIT;
  IF (NOT INSERTING AND OLD.ZLECENIE IS NOT NULL) THEN
    UPDATE ZLECENIA_PODANIA SET ILE = ILE - 1,
      OSTATNIE = (SELECT FIRST 1 H.DATA FROM HISTORIA H WHERE H.ZLECENIE = OLD.ZLECENIE
                  ORDER BY H.ZLECENIE DESC, H.DATA DESC)
      WHERE ZLECENIE = OLD.ZLECENIE;
  IF (NOT DELETING AND NEW.ZLECENIE IS NOT NULL) THEN
  BEGIN
    UPDATE ZLECENIA_PODANIA SET ILE = ILE + 1,
      OSTATNIE = (SELECT FIRST 1 H.DATA FROM HISTORIA H WHERE H.ZLECENIE = NEW.ZLECENIE
                  ORDER BY H.ZLECENIE DESC, H.DATA DESC)
      WHERE ZLECENIE = NEW.ZLECENIE;
    IF (ROW_COUNT = 0) THEN
      INSERT INTO ZLECENIA_PODANIA (ZLECENIE, ILE, OSTATNIE) VALUES (NEW.ZLECENIE, 1, NEW.DATA);
  END
END^
SET TERM ; ^

GRANT SELECT ON HISTORIA TO TRIGGER HISTORIA_PODANIA_ZLECENIA;
GRANT SELECT, INSERT, UPDATE ON ZLECENIA_PODANIA TO TRIGGER HISTORIA_PODANIA_ZLECENIA;
