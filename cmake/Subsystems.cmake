# What each subsystem builds on, and which subsystem fills each slot group:
# the one table that the build (drovel_subsystem) and the layering check
# read. A subsystem links what it builds on and, through them, what those
# build on; it reaches a higher one only through a slot.
set(DROVEL_SUBSYSTEMS common bodrel guide mainwindow pages rules racks reports online)
set(DROVEL_BUILDS_ON_common "")
set(DROVEL_BUILDS_ON_bodrel common)
set(DROVEL_BUILDS_ON_guide bodrel)
set(DROVEL_BUILDS_ON_mainwindow guide)
set(DROVEL_BUILDS_ON_pages mainwindow)
set(DROVEL_BUILDS_ON_rules pages)
set(DROVEL_BUILDS_ON_racks pages)
set(DROVEL_BUILDS_ON_reports rules racks)
set(DROVEL_BUILDS_ON_online mainwindow)

# Slot group (its name before "Slots") = the subsystem that fills it.
set(DROVEL_SLOT_OWNERS Storage=bodrel Guide=guide Window=mainwindow Pages=pages Rules=rules Racks=racks
                       Reports=reports Online=online)

# The table as arguments of the layering check: "name:dependency,..." per
# subsystem, then "Group=owner" per slot group.
function(drovel_layering_arguments out)
  set(args)
  foreach(s IN LISTS DROVEL_SUBSYSTEMS)
    string(REPLACE ";" "," on "${DROVEL_BUILDS_ON_${s}}")
    list(APPEND args --subsystem "${s}:${on}")
  endforeach()
  foreach(pair IN LISTS DROVEL_SLOT_OWNERS)
    list(APPEND args --slots "${pair}")
  endforeach()
  set(${out} ${args} PARENT_SCOPE)
endfunction()
