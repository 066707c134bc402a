; An axis along x with a vertex every 10 units from 0 to 100, and a builder
; of the product's cross sections across it. Needs survey-points.lsp.
(entmake '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (8 . "AXIS") (100 . "AcDbPolyline")
           (70 . 0) (10 0.0 0.0) (10 10.0 0.0) (10 20.0 0.0) (10 30.0 0.0) (10 40.0 0.0)
           (10 50.0 0.0) (10 60.0 0.0) (10 70.0 0.0) (10 80.0 0.0) (10 90.0 0.0)
           (10 100.0 0.0)))
(setq axis (entlast))
(setq axis-handle (cdr (assoc 5 (entget axis))))
(setq section-points 0)

; The product's object record of a cross section linked to the axis: kind 10,
; active, the link, its number, its chainage and five integers (the third 1
; for a connected section, the fourth its vertex on the axis, the fifth 1
; when drawn in reverse).
(defun section-record (e link number ints)
  (entmod (append (entget e)
    (list (list -3 (append
      (list "SORVAN" '(1070 . 10) '(1070 . 0) '(1070 . 0) (cons 1005 link) '(1005 . "0")
            '(1005 . "0") (cons 1000 number) '(1040 . 0.0))
      (mapcar '(lambda (i) (cons 1070 i)) ints)
      (list '(1000 . ""))))))))

; (cross-section 2 '("ROAD" "EDGE") '("ROAD" "EDGE") nil): a section across
; the axis vertex, its vertices 3 apart outwards from the axis, on the left
; (y > 0) and on the right, each a survey point of its code; drawn from the
; left to the right, or the other way when reversed.
(defun cross-section (vertex left right reversed / x y points groups)
  (setq x (* 10.0 vertex) y 0.0 points nil)
  (foreach code left (setq y (+ y 3.0) points (cons (list x y code) points)))
  (setq points (append points (list (list x 0.0 "AXIS"))) y 0.0)
  (foreach code right (setq y (- y 3.0) points (append points (list (list x y code)))))
  (if reversed (setq points (reverse points)))
  (foreach p points
    (setq section-points (1+ section-points))
    (survey-point (strcat "C" (itoa section-points)) (car p) (cadr p) "10.0" (caddr p))
    (setq groups (cons (list 10 (car p) (cadr p)) groups)))
  (entmake (append '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (8 . "SECTIONS")
                     (100 . "AcDbPolyline") (70 . 0))
                   (reverse groups)))
  (section-record (entlast) axis-handle (strcat "S" (itoa vertex))
                  (list 0 0 1 (length (if reversed right left)) (if reversed 1 0)))
  (entlast))
