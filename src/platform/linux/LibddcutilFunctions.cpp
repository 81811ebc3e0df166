// The functions of libddcutil the brightness tool calls, opened on first use (see LazyLibrary).

#include "ground/library/LazyLibrary.h"

#include <ddcutil_c_api.h>

namespace {

zorvik::LazyLibrary libddcutil("libddcutil.so.4");

} // namespace

ZORVIK_LAZY_FUNCTION(libddcutil, DDCA_Status, ddca_close_display, (DDCA_Display_Handle ddca_dh),
                     (ddca_dh))
ZORVIK_LAZY_FUNCTION(libddcutil, DDCA_Status, ddca_create_busno_display_identifier,
                     (int busno, DDCA_Display_Identifier* did_loc), (busno, did_loc))
ZORVIK_LAZY_FUNCTION(libddcutil, bool, ddca_enable_verify, (bool onoff), (onoff))
ZORVIK_LAZY_FUNCTION(libddcutil, DDCA_Status, ddca_free_display_identifier,
                     (DDCA_Display_Identifier did), (did))
ZORVIK_LAZY_FUNCTION(libddcutil, void, ddca_free_display_info_list,
                     (DDCA_Display_Info_List * dlist), (dlist))
ZORVIK_LAZY_FUNCTION(libddcutil, DDCA_Status, ddca_get_display_info_list2,
                     (bool include_invalid_displays, DDCA_Display_Info_List** dlist_loc),
                     (include_invalid_displays, dlist_loc))
ZORVIK_LAZY_FUNCTION(libddcutil, DDCA_Status, ddca_get_display_ref,
                     (DDCA_Display_Identifier did, DDCA_Display_Ref* dref_loc), (did, dref_loc))
ZORVIK_LAZY_FUNCTION(libddcutil, DDCA_Status, ddca_open_display2,
                     (DDCA_Display_Ref ddca_dref, bool wait, DDCA_Display_Handle* ddca_dh_loc),
                     (ddca_dref, wait, ddca_dh_loc))
ZORVIK_LAZY_FUNCTION(libddcutil, DDCA_Status, ddca_redetect_displays, (), ())
ZORVIK_LAZY_FUNCTION(libddcutil, void, ddca_set_ferr, (FILE * ferr), (ferr))
ZORVIK_LAZY_FUNCTION(libddcutil, void, ddca_set_fout, (FILE * fout), (fout))
ZORVIK_LAZY_FUNCTION(libddcutil, DDCA_Status, ddca_set_non_table_vcp_value,
                     (DDCA_Display_Handle ddca_dh, DDCA_Vcp_Feature_Code feature_code,
                      uint8_t hi_byte, uint8_t lo_byte),
                     (ddca_dh, feature_code, hi_byte, lo_byte))
