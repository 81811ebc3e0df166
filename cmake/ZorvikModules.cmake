# Every module collects its sources by folder, so adding a file needs no edit of a shared list.
function(zorvik_sources out dir)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
        ${dir}/*.cpp ${dir}/*.h)
    set(${out} ${found} PARENT_SCOPE)
endfunction()
