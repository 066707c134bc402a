; One profile job on examples/road.dxf, as the CAD-side commands run it: the
; terrain surface from the drawing's 3DFACEs, the road axis (layer AXIS) draped
; over it, terrain cross sections cut across the draped axis every 50 m and at
; the arc's start and end, the ground line recorded as longitudinal profile "1"
; and the sections as its cross sections 1, 2, ... in chainage order, the
; exchange file written into Sorvan's folder, Sorvan started in mode QDR and
; the LISP program it writes loaded into the drawing.
;
; The sections are cut on the draped (3-D) axis: there a station's level is the
; terrain's, so each section has a point on the axis and is connected to the
; profile; on the flat axis no section would be.
;
; Set before loading (cadhost --eval):
;   *sorvan*    the Sorvan program, in a folder of its own (loading Sorvan.lsp
;               of an installed program folder sets it)
;   *no-profiles*  optional: T to write the exchange file without profile lines
; *job-result* is T when the program was loaded, else the message of the step
; that failed.

(defun job-stop (message)
  (princ (strcat "\nSorvan job: " message "\n"))
  (setq *job-result* message)
  nil)

(defun job-folder (program / i)
  (setq i (strlen program))
  (while (and (> i 0) (/= (substr program i 1) "/")) (setq i (1- i)))
  (substr program 1 i))

; The product's object record of a longitudinal profile: number, chainage,
; distance mode 0, no objects, no reference level.
(defun job-profile-record (entity number chainage)
  (regapp "SORVAN")
  (entmod (append (entget entity)
                  (list (list -3 (list "SORVAN" '(1070 . 10) '(1070 . 0) '(1070 . 1)
                                       '(1005 . "0") '(1005 . "0") '(1005 . "0")
                                       (cons 1000 number) (cons 1040 chainage)
                                       '(1070 . 0) '(1070 . 0) '(1070 . 0) '(1070 . 0)
                                       '(1070 . 0) '(1000 . "")))))))

; The cross sections: every *job-interval* metres and at each end of the
; axis's arcs, *job-width* metres to each side, on layer CROSS_SECTIONS.
(setq *job-interval* 50.0
      *job-width* 15.0)

; The product's object record of a cross section of the profile line of
; handle `profile`: number, chainage, connected when it has a point on the
; axis (its index, else -1), drawn forwards, no reference level.
(defun job-section-record (entity profile number chainage index)
  (regapp "SORVAN")
  (entmod (append (entget entity)
                  (list (list -3 (list "SORVAN" '(1070 . 10) '(1070 . 0) '(1070 . 0)
                                       (cons 1005 profile) '(1005 . "") '(1005 . "")
                                       (cons 1000 number) (cons 1040 chainage)
                                       '(1070 . 0) '(1070 . 0) (cons 1070 (if (< index 0) 0 1))
                                       (cons 1070 index)
                                       '(1070 . 0) '(1000 . "")))))))

; The plan points where the arcs of an LWPOLYLINE axis start and end.
(defun job-arc-ends (axis / ends point arc)
  (foreach item (entget axis)
    (cond
      ((= (car item) 10)
       (setq point (list (cadr item) (caddr item)))
       (if arc (setq ends (cons point ends) arc nil)))
      ((and (= (car item) 42) (/= (cdr item) 0.0))
       (if (not (member point ends)) (setq ends (cons point ends)))
       (setq arc T))))
  (reverse ends))

(defun job-near-any (point points / near)
  (foreach p points
    (if (< (distance p point) 1e-3) (setq near T)))
  near)

(defun job-chainage-taken (chainage sections / taken)
  (foreach s sections
    (if (< (abs (- (car s) chainage)) 1e-3) (setq taken T)))
  taken)

; The sections of a qvgp result as ((chainage entity index) ...), adding to
; `sections` those at the points `only` (all when nil) whose chainage is not
; taken yet; the sections left out are deleted.
(defun job-take-sections (cut only sections / i record)
  (setq i 0)
  (foreach record (cddr cut)
    (if (and (or (null only) (job-near-any (list (nth 2 record) (nth 3 record)) only))
             (not (job-chainage-taken (cadr record) sections)))
      (setq sections (cons (list (cadr record) (ssname (car cut) i) (car record)) sections))
      (entdel (ssname (car cut) i)))
    (setq i (1+ i)))
  sections)

; Cuts the cross sections across the draped axis `ground`: every
; *job-interval* metres (qvgp inserts those stations into the axis as vertices
; and draws it anew), then at the arc ends of the flat axis `axis`, which are
; vertices of the draped one (qvgp cuts at every vertex; the sections at
; other vertices are deleted). (ground section ...): the axis entity qvgp left
; and its sections (chainage entity index) in chainage order; nil when none
; was cut.
(defun job-cut-sections (axis ground / cut sections)
  (setq cut (qvgp ground nil 2 *job-interval* 0 0 *job-width* *job-width* 0.0 nil
                  "CROSS_SECTIONS" 1.0))
  (if (and cut (listp cut))
    (progn
      (setq ground (cadr cut)
            sections (job-take-sections cut nil nil)
            cut (qvgp ground nil 1 0.0 0 0 *job-width* *job-width* 0.0 nil
                      "CROSS_SECTIONS" 1.0))
      (if (and cut (listp cut))
        (setq sections (job-take-sections cut (job-arc-ends axis) sections)))
      (cons ground (vl-sort sections '(lambda (a b) (< (car a) (car b))))))))

; Insertion point of the profile table: beside the terrain, to its right.
(defun job-table-point (faces / i e x y xmax ymin)
  (setq i 0 xmax -1e300 ymin 1e300)
  (while (setq e (ssname faces i))
    (foreach code '(10 11 12 13)
      (setq x (cadr (assoc code (entget e))) y (caddr (assoc code (entget e))))
      (if (> x xmax) (setq xmax x))
      (if (< y ymin) (setq ymin y)))
    (setq i (1+ i)))
  (list (+ xmax 200.0) ymin))

; Numbers the sections 1, 2, ... and links them to the profile line `ground`;
; the selection set of the sections, or nil when one refused its record.
(defun job-number-sections (ground sections / handle number set)
  (setq handle (cdr (assoc 5 (entget ground)))
        number 0
        set (ssadd))
  (foreach section sections
    (setq number (1+ number))
    (if (and set
             (job-section-record (cadr section) handle (itoa number) (car section)
                                 (caddr section)))
      (setq set (ssadd (cadr section) set))
      (setq set nil)))
  set)

; A new selection set of `entity` and the entities of `set`.
(defun job-set-with (entity set / copy i)
  (setq copy (ssadd entity (ssadd))
        i 0)
  (while (ssname set i)
    (ssadd (ssname set i) copy)
    (setq i (1+ i)))
  copy)

(defun job-run (/ faces axes axis ground cut sections profiles folder exchange at)
  (setq *job-result* nil)
  (cond
    ((not (= (type *sorvan*) 'STR))
     (job-stop "set *sorvan* to the Sorvan program first"))
    ((not (setq faces (ssget "X" '((0 . "3DFACE")))))
     (job-stop "the drawing has no terrain faces; nothing written"))
    ((not (qvlf faces))
     (job-stop "no terrain surface could be built from the faces; nothing written"))
    ((not (setq axes (ssget "X" '((8 . "AXIS")))))
     (job-stop "no road axis on layer AXIS; nothing written"))
    ((not (setq ground (qvpe nil (setq axis (ssname axes 0)) nil "GROUND" nil)))
     (job-stop "the road axis could not be draped over the terrain; nothing written"))
    ((not (setq cut (job-cut-sections axis ground)))
     (job-stop "no cross section could be cut across the draped axis; nothing written"))
    ((not (job-profile-record (setq ground (car cut)) "1" 0.0))
     (job-stop "the ground line could not take the profile record; nothing written"))
    ((not (setq sections (job-number-sections ground (cdr cut))))
     (job-stop "a cross section could not take its record; nothing written"))
    (T
     (setq folder (job-folder *sorvan*)
           exchange (strcat folder "Entities.lsp")
           profiles (if *no-profiles* (ssadd) (job-set-with ground sections))
           at (job-table-point faces))
     (cond
       ((not (qvwp 0 24 nil profiles sections 2 nil exchange (car at) (cadr at) "PT" 0.05
                   "" "" "" "Arial;arial.ttf" "Arial;arial.ttf" "Arial;arial.ttf"
                   "Arial;arial.ttf" "Arial;arial.ttf" "CONTINUOUS" "CONTINUOUS" "CONTINUOUS"
                   "" nil 1.0 1.0))
        (job-stop "the exchange file could not be written"))
       ((progn (qvse T *sorvan* "QDR" folder "0" "24") (not (qvec)))
        (job-stop "Sorvan gave no reply"))
       ((not (findfile exchange))
        (job-stop "Sorvan wrote no drawing program"))
       (T (load exchange) (setq *job-result* T)))))
  (princ))

(job-run)
