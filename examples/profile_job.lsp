; One longitudinal-profile job on examples/road.dxf, as the CAD-side commands
; run it: the terrain surface from the drawing's 3DFACEs, the road axis (layer
; AXIS) draped over it, the ground line recorded as longitudinal profile "1",
; the exchange file written into Sorvan's folder, Sorvan started in mode QDR
; and the LISP program it writes loaded into the drawing.
;
; Set before loading (cadhost --eval):
;   *sorvan*    the Sorvan program, in a folder of its own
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

(defun job-run (/ faces axes axis ground profiles folder exchange at)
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
    ((not (setq ground (qvpe nil (ssname axes 0) nil "GROUND" nil)))
     (job-stop "the road axis could not be draped over the terrain; nothing written"))
    ((not (job-profile-record ground "1" 0.0))
     (job-stop "the ground line could not take the profile record; nothing written"))
    (T
     (setq folder (job-folder *sorvan*)
           exchange (strcat folder "Entities.lsp")
           profiles (if *no-profiles* (ssadd) (ssadd ground (ssadd)))
           at (job-table-point faces))
     (cond
       ((not (qvwp 0 24 nil profiles (ssadd) 0 nil exchange (car at) (cadr at) "PT" 0.05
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
