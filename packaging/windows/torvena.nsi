; The Windows installer of Torvena: for the current user only, without administrator rights, into
; %LOCALAPPDATA%\Programs\Torvena, with a Start-menu shortcut, the verb "Otvoriť v Torvene" on
; folders and on the race header vd00.dat, and an entry under Settings > Apps.
; /S installs (and Uninstall.exe /S removes) without a question. Built by `make package-windows`:
;
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.5 -DFILE_VERSION=1.5.0.0 -DSTAGE=FOLDER
;            -DICON=torvena.ico -DWIZARD_BITMAP=torvena-wizard.bmp -DHEADER_BITMAP=torvena-header.bmp
;            -DOUTFILE=torvena-1.5-setup.exe torvena.nsi
;
; STAGE holds what the zip holds: Torvena.exe, torvena-data.exe, README.txt and LICENSE.txt. The
; pictures are drawn from the program's icon by the build (cmake/windows_package.cmake): the side
; picture of the finish pages, 164x314, and the header picture of the other pages, 150x57.

!ifndef VERSION | FILE_VERSION | STAGE | ICON | WIZARD_BITMAP | HEADER_BITMAP | OUTFILE
  !error "define VERSION, FILE_VERSION, STAGE, ICON, WIZARD_BITMAP, HEADER_BITMAP and OUTFILE (see the head of torvena.nsi)"
!endif

Unicode true
; The programs are 64-bit, and so is the installer: no 32-bit registry or folder redirection.
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Torvena"
; The verbs, for the user alone: on a folder, on a folder's background (the folder shown), and on
; the files named vd00.dat in any letter case.
!define FOLDER_VERB "Software\Classes\Directory\shell\Torvena"
!define BACKGROUND_VERB "Software\Classes\Directory\Background\shell\Torvena"
!define RACE_FILE_VERB "Software\Classes\SystemFileAssociations\.dat\shell\Torvena"
; Where the program keeps the race folders the Start menu offers.
!define SETTINGS_KEY "Software\Torvena"

!macro WriteVerb KEY ARGUMENT
  WriteRegStr HKCU "${KEY}" "" "Otvoriť v Torvene"
  WriteRegStr HKCU "${KEY}" "Icon" '"$INSTDIR\Torvena.exe",0'
  WriteRegStr HKCU "${KEY}\command" "" '"$INSTDIR\Torvena.exe" "${ARGUMENT}"'
!macroend

Name "Torvena ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Torvena"
; A second installation goes where the first one went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Torvena ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "Torvena"
VIAddVersionKey /LANG=0 "CompanyName" "Torvena"
VIAddVersionKey /LANG=0 "FileDescription" "Torvena ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright © 2026 the Torvena developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The program's own pictures in place of the stock ones, in the installer and the uninstaller.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD_BITMAP}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD_BITMAP}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER_BITMAP}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_NOREBOOTSUPPORT

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH

; The installer speaks the system's language when it is one of these, else the first: Slovak, as
; the program itself does.
!insertmacro MUI_LANGUAGE "Slovak"
!insertmacro MUI_LANGUAGE "English"

LangString ShortcutComment ${LANG_SLOVAK} "Prihlášky športového klubu na preteky"
LangString ShortcutComment ${LANG_ENGLISH} "A sports club's entries for a race"

Section
  SetOutPath "$INSTDIR"
  File "${STAGE}/Torvena.exe"
  File "${STAGE}/torvena-data.exe"
  File "${STAGE}/README.txt"
  File "${STAGE}/LICENSE.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The Start menu's Torvena asks for the race folder, starting at the one picked last. A
  ; shortcut starts a program in the output path of the moment: Documents, the user's own folder,
  ; rather than the program's.
  SetOutPath "$DOCUMENTS"
  CreateShortcut "$SMPROGRAMS\Torvena.lnk" "$INSTDIR\Torvena.exe" "--choose-folder" "$INSTDIR\Torvena.exe" 0 \
    SW_SHOWNORMAL "" "$(ShortcutComment)"

  !insertmacro WriteVerb "${FOLDER_VERB}" "%1"
  !insertmacro WriteVerb "${BACKGROUND_VERB}" "%V"
  !insertmacro WriteVerb "${RACE_FILE_VERB}" "%1"
  WriteRegStr HKCU "${RACE_FILE_VERB}" "AppliesTo" 'System.FileName:="vd00.dat"'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Torvena"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Torvena"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Torvena.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  ; Only what the installer put there, and the list of race folders the program kept: race files
  ; kept in the folder stay, and so does the folder.
  Delete "$INSTDIR\Torvena.exe"
  Delete "$INSTDIR\torvena-data.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  Delete "$SMPROGRAMS\Torvena.lnk"
  DeleteRegKey HKCU "${FOLDER_VERB}"
  DeleteRegKey HKCU "${BACKGROUND_VERB}"
  DeleteRegKey HKCU "${RACE_FILE_VERB}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  RMDir "$INSTDIR"
SectionEnd
